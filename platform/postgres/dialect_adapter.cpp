#include "platform/postgres/dialect_adapter.h"

#include "platform/db/sql_lexer.h"

#include <QHash>
#include <mutex>

namespace platform::postgres {

using platform::db::Token;
using platform::db::TokenKind;

namespace {

// Bind names become $1, $2, ...: one number per distinct name, without regard to case.
QString numberParameter(const QString &name, QStringList &parameters)
{
    const QString upper = name.toUpper();
    qsizetype index = parameters.indexOf(upper);
    if (index < 0) {
        parameters << upper;
        index = parameters.size() - 1;
    }
    return QLatin1Char('$') + QString::number(index + 1);
}

} // namespace

Translation translateUncached(const QString &sql)
{
    Translation out;
    Statement statement;
    bool empty = true;
    for (const Token &t : platform::db::tokenize(sql)) {
        if (!t.isTrivia() && !t.isOperator(u";"))
            empty = false;
        if (t.is(TokenKind::Parameter))
            statement.text += numberParameter(t.text.mid(1), statement.parameters);
        else if (t.is(TokenKind::String) && t.text == QLatin1String("''"))
            statement.text += QStringLiteral("NULL");
        else
            statement.text += t.text;
    }
    if (empty)
        return out;
    out.kind = Translation::Kind::Statement;
    out.statements.push_back(std::move(statement));
    return out;
}

namespace {

struct Cache {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Translation>> entries;
    bool enabled = true;
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Statements with pasted literals (search predicates) are many; keep the cache bounded.
constexpr qsizetype kCacheLimit = 2048;

} // namespace

std::shared_ptr<const Translation> translate(const QString &sql)
{
    Cache &c = cache();
    {
        const std::lock_guard lock(c.mutex);
        if (!c.enabled)
            return std::make_shared<const Translation>(translateUncached(sql));
        if (auto found = c.entries.value(sql))
            return found;
    }
    auto translation = std::make_shared<const Translation>(translateUncached(sql));
    const std::lock_guard lock(c.mutex);
    if (c.entries.size() >= kCacheLimit)
        c.entries.clear();
    c.entries.insert(sql, translation);
    return translation;
}

void setTranslationCacheEnabled(bool enabled)
{
    const std::lock_guard lock(cache().mutex);
    cache().enabled = enabled;
}

} // namespace platform::postgres
