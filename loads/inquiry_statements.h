#pragma once
// The shipped-loads window's smaller statements: its company list, the checks of a typed carrier
// or vehicle code, and the statements its lookup dialogs search.
#include <QString>

namespace loads {

// Q_Empresa: the companies the user may see, as CODIGO_EMPRESA and "( 01) NAME" in RAZAO_SOCIAL.
const QString &companyListStatement();
// One carrier by :sequencial_transportadora.
const QString &carrierStatement();
// One vehicle by :codigo_equipamento, as DESCRICAO and PLACA.
const QString &vehicleStatement();
// What the carrier and vehicle lookups list.
const QString &carrierLookupStatement();
const QString &vehicleLookupStatement();

} // namespace loads
