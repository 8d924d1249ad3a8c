/*
 * Keeps named settings as rows of one table, reached through the connection the caller passes in.
 * Names and values travel as bound parameters, so they are not part of the SQL text.
 */
#include "erpdb/settings.h"

namespace erpdb::settings {

QString rolePasswordKey(const QString &role)
{
    return QStringLiteral("SENHA_PAPEL.") + role.trimmed().toUpper();
}

QString readStatement()
{
    return QStringLiteral("select valor from quarv.configuracao_banco where nome = :nome");
}

platform::Variant read(platform::db::Connection &connection, const QString &name)
{
    const platform::db::ResultSet result = connection.run(readStatement(), {{QStringLiteral("nome"), name}});
    // The statement selects a single column, so the first field of the first row is the value.
    if (result.rows.empty())
        return {};
    return result.rows.front().front();
}

void write(platform::db::Connection &connection, const QString &name, const platform::Variant &value)
{
    const platform::db::Bindings bindings{{QStringLiteral("nome"), name}, {QStringLiteral("valor"), value}};
    const platform::db::ResultSet updated =
        connection.run(QStringLiteral("update quarv.configuracao_banco set valor = :valor where nome = :nome"), bindings);
    // An update that touches no row means the name is new; the same two bindings then serve the
    // insert.
    if (updated.rowsAffected == 0)
        connection.run(QStringLiteral("insert into quarv.configuracao_banco (nome, valor) values (:nome, :valor)"),
                       bindings);
}

} // namespace erpdb::settings
