#pragma once
// The database's own settings (table QUARV.CONFIGURACAO_BANCO: name, value): the schema version
// and the role passwords that SET ROLE checks. The values are secrets of the installation: they
// are never logged or shown.
#include "platform/core/variant.h"
#include "platform/db/engine.h"

#include <QString>

namespace erpdb::settings {

inline constexpr char kSchemaVersion[] = "VERSAO_ESQUEMA";

// The setting that holds a role's password ("SENHA_PAPEL.QUARV_USER").
QString rolePasswordKey(const QString &role);

// Statements on the settings table, shared by the engine-side role check and the helpers below.
QString readStatement();  // binds :nome, returns column VALOR

// Null when the setting is missing.
platform::Variant read(platform::db::Connection &connection, const QString &name);
void write(platform::db::Connection &connection, const QString &name, const platform::Variant &value);

} // namespace erpdb::settings
