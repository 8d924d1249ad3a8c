#pragma once
// The statements of the host's freight-bill window: the bill list, the rural property of a party
// and the company list of its filter.
#include <QStringList>

namespace host {

// One row per freight bill of a company, with the columns the print layouts read. Parameters
// EMPRESA, Pendentes, Impressos, Cancelados (status letters, a blank for "not wanted"),
// DATA_INICIAL, DATA_FINAL. Ordered by bill number, then emission date.
QStringList freightBillListSql();

// The rural property :Propriedade with its city: PROPRIEDADE, CIDADE, UF, ENDERECO, INSCRICAO, CPF.
QStringList ruralPropertySql();

// CODIGO_EMPRESA, RAZAO_SOCIAL of every company, by name.
QStringList companyListSql();

} // namespace host
