#pragma once
// How the embedded engine names the ERP's schema-qualified objects: all schemas live in one SQLite
// file, so "quarv_ven.romaneio" becomes one deterministic name of that file.
#include <QString>

namespace platform::sqlite {

// The SQLite name of a schema-qualified object: the upper-cased dotted text written as a quoted
// identifier ("QUARV_VEN.ROMANEIO"). Known schemas: QUARV, QUARV_FIS, QUARV_FIN, QUARV_VEN,
// QUARV_FRO, QUARV_MAT, QUARV_NFE, QUARV_RH, QUARV_PEC.
QString sqliteName(const QString &qualifiedName);
bool isKnownSchema(const QString &name);

} // namespace platform::sqlite
