#pragma once
// The statement freight-bill printing runs on Data_Base of its own.
#include <QStringList>

namespace freight_print {

// The collection kinds (TIPO) of the receivables raised for an invoice; parameter
// SEQUENCIAL_NOTA_FRETE. No ordering: with several kinds, the first row is whichever comes first.
QStringList receivableKindSql();

} // namespace freight_print
