/*
 * Compares schema names with a fixed list and turns dotted names into quoted SQLite identifiers;
 * sqliteName does not consult the list.
 */
#include "platform/sqlite/schema_names.h"

#include <QStringList>

namespace platform::sqlite {
namespace {

const QStringList &schemas()
{
    static const QStringList names = {
        QStringLiteral("QUARV"),     QStringLiteral("QUARV_FIS"), QStringLiteral("QUARV_FIN"),
        QStringLiteral("QUARV_VEN"), QStringLiteral("QUARV_FRO"), QStringLiteral("QUARV_MAT"),
        QStringLiteral("QUARV_NFE"), QStringLiteral("QUARV_RH"),  QStringLiteral("QUARV_PEC"),
    };
    return names;
}

} // namespace

bool isKnownSchema(const QString &name) { return schemas().contains(name, Qt::CaseInsensitive); }

QString sqliteName(const QString &qualifiedName)
{
    QString name = qualifiedName.trimmed().toUpper();
    // Doubling a quote keeps it inside the identifier; left single, it would end the name early.
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace platform::sqlite
