/*
 * Gives the screens a few small database look-ups and a check of a typed date range. Each look-up
 * opens a local Query that ends with the call, so the routines share no state. CheckDateRange
 * touches no database; it reports through warnAndFocus, which shows the message and yields the
 * false result.
 */
#include "framework/shared_routines.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/services.h"

#include <QRegularExpression>
#include <QWidget>

using platform::db::Query;

QString CompanyName(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query query;
    query.setSql(QStringLiteral("select RAZAO_SOCIAL NOME from QUARV_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.paramByName(QStringLiteral("empresa")).setFloat(codigoEmpresa);
    query.open();
    return platform::UpperCase(query.fieldByName(QStringLiteral("NOME")).asString());
}

// A column name cannot be bound as a parameter, so it is joined into the text after the check. A
// Null result can mean either an empty table or a null column.
platform::Variant ConfigValue(const QString &columnName)
{
    // The name becomes part of the statement, so only a plain identifier is accepted.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    if (!identifier.match(columnName).hasMatch())
        throw platform::Error(QStringLiteral("Nome de coluna de configuração inválido: %1").arg(columnName));
    Query query;
    query.setSql(QStringLiteral("SELECT ") + columnName + QStringLiteral(" FROM QUARV.CONFIG_QUARV"));
    query.open();
    if (query.isEmpty())
        return platform::Variant();
    return query.field(0).value();
}

platform::Variant CurrentCompany()
{
    Query query;
    query.setSql(QStringLiteral("select QUARV.PKG_QUARV.Get_Empresa EMPRESA from dual"));
    query.open();
    // The number is narrowed to 32 bits and then stored as a 64-bit integer, so the Variant holds
    // the 64-bit kind.
    return platform::Variant(std::int64_t(std::int32_t(query.fieldByName(QStringLiteral("EMPRESA")).asInteger())));
}

platform::DateTime ServerClock()
{
    Query query;
    // The double quotes keep the alias in mixed case; Oracle would raise an unquoted one to
    // capitals.
    query.setSql(QStringList{QStringLiteral("SELECT SYSDATE"), QStringLiteral("\"Data\""), QStringLiteral("FROM DUAL")});
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

namespace {

// The constant false lets a caller warn and reject in one return statement.
bool warnAndFocus(const QString &message, QWidget *focus)
{
    platform::ui::services().messageBox(platform::ui::MessageKind::Warning, message, QString(), platform::ui::ButtonOk);
    if (focus)
        focus->setFocus();
    return false;
}

} // namespace

// The first failed check ends the call, so the user sees one warning at a time. A day number of 0
// or less counts as not filled in. Equal dates pass: days 10 to 10 give true, while 10 to 9 warn
// and focus the start edit.
bool CheckDateRange(QWidget *startEdit, QWidget *endEdit, platform::DateTime start, platform::DateTime end)
{
    if (start.days() <= 0)
        return warnAndFocus(QStringLiteral("ATENÇÃO: É necessário informar a data inicial."), startEdit);
    if (end.days() <= 0)
        return warnAndFocus(QStringLiteral("ATENÇÃO: É necessário informar a data final."), endEdit);
    if (end >= start)
        return true;
    return warnAndFocus(QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial."), startEdit);
}
