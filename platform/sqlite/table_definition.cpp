/*
 * Works on the tokens of a CREATE TABLE statement to give its columns Oracle's behaviour on
 * SQLite. isCreateTable is the gate: the other functions take the name to start at the third token
 * and a column list to follow. withoutRowidAliases rewrites the declaration, while scaleTriggers
 * collects the columns with a scale and builds the triggers that round them. The functions only
 * return tokens or SQL text; running them is left to the caller.
 */
#include "platform/sqlite/table_definition.h"

#include "platform/sqlite/schema_names.h"

namespace platform::sqlite {

using platform::db::Token;
using platform::db::TokenKind;

namespace {

bool isName(const Token &t) { return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedName; }

// Unquoted names fold to upper case as in Oracle; quoted ones keep their case.
QString namePart(const Token &t) { return t.kind == TokenKind::QuotedName ? platform::db::unquote(t) : t.text.toUpper(); }

// The position of the '(' that opens the column list; t.size() when there is none.
std::size_t columnListStart(const std::vector<Token> &t)
{
    // Starts at the first name part and steps over each dot and the part after it. For CREATE
    // TABLE A.B (...), i goes from 2 to 4 and the result is 5.
    std::size_t i = 2;
    while (i + 2 < t.size() && t[i + 1].isOperator(u".") && isName(t[i + 2]))
        i += 2;
    return i + 1 < t.size() && t[i + 1].isOperator(u"(") ? i + 1 : t.size();
}

struct ScaledColumn {
    QString name;  // quoted
    int scale;
};

// The scale of a column whose definition starts at t[i] (its name); -1 when it has none.
int columnScale(const std::vector<Token> &t, std::size_t i, std::size_t end)
{
    // NUMBER(10,2) gives 2, NUMBER(10) and INTEGER give 0, and a bare NUMBER gives -1 because it
    // may keep any decimals. The bounds checks against end keep the lookahead inside this column's
    // definition.
    if (i + 1 >= end)
        return -1;
    const Token &type = t[i + 1];
    if (type.isWord(u"INTEGER") || type.isWord(u"INT") || type.isWord(u"SMALLINT"))
        return 0;
    if (!(type.isWord(u"NUMBER") || type.isWord(u"NUMERIC") || type.isWord(u"DECIMAL")) || i + 3 >= end
        || !t[i + 2].isOperator(u"(") || t[i + 3].kind != TokenKind::Number)
        return -1;
    if (i + 4 < end && t[i + 4].isOperator(u")"))
        return 0;
    if (i + 6 < end && t[i + 4].isOperator(u",") && t[i + 5].kind == TokenKind::Number && t[i + 6].isOperator(u")"))
        return t[i + 5].text.toInt();
    return -1;
}

// Cuts the list into items at commas of depth 1, so the comma inside NUMBER(10,2), at depth 2,
// does not split a column. Without a column list the loop never runs and the result is empty.
std::vector<ScaledColumn> scaledColumns(const std::vector<Token> &t)
{
    std::vector<ScaledColumn> columns;
    const std::size_t open = columnListStart(t);
    std::size_t itemStart = open + 1;
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].isOperator(u"("))
            ++depth;
        else if (t[i].isOperator(u")"))
            --depth;
        const bool itemEnds = (depth == 1 && t[i].isOperator(u",")) || depth == 0;
        if (!itemEnds)
            continue;
        // Table constraints sit in the same list as the columns and begin with one of these words;
        // they must not be taken for column names.
        const bool constraint = t[itemStart].isWord(u"CONSTRAINT") || t[itemStart].isWord(u"PRIMARY")
            || t[itemStart].isWord(u"UNIQUE") || t[itemStart].isWord(u"CHECK") || t[itemStart].isWord(u"FOREIGN");
        if (itemStart < i && isName(t[itemStart]) && !constraint) {
            if (const int scale = columnScale(t, itemStart, i); scale >= 0)
                columns.push_back({sqliteName(namePart(t[itemStart])), scale});
        }
        // The closing parenthesis of the list ends the last item too; whatever follows it is not
        // columns.
        if (depth == 0)
            break;
        itemStart = i + 1;
    }
    return columns;
}

// Name parts sit at every second token, with dots between them. They are joined into a single name
// before quoting, so schema and table become one SQLite identifier.
QString tableName(const std::vector<Token> &t)
{
    QStringList parts;
    for (std::size_t i = 2; i < columnListStart(t); i += 2)
        parts << namePart(t[i]);
    return sqliteName(parts.join(QLatin1Char('.')));
}

} // namespace

bool isCreateTable(const std::vector<Token> &t)
{
    return t.size() > 3 && t[0].isWord(u"CREATE") && t[1].isWord(u"TABLE") && columnListStart(t) < t.size();
}

std::vector<Token> withoutRowidAliases(std::vector<Token> t)
{
    for (Token &token : t) {
        // Only an INTEGER PRIMARY KEY becomes a rowid alias in SQLite; INT does not. columnScale
        // accepts both words, so the triggers come out the same before or after this rewrite.
        if (token.isWord(u"INTEGER"))
            token.text = QStringLiteral("INT");
    }
    return t;
}

QStringList scaleTriggers(const std::vector<Token> &t)
{
    const std::vector<ScaledColumn> columns = scaledColumns(t);
    if (columns.empty())
        return {};
    const QString table = tableName(t);
    QStringList needsRounding;
    QStringList assignments;
    QStringList names;
    for (const ScaledColumn &c : columns) {
        const QString rounded = QStringLiteral("ORA_ROUND(%1, %2)").arg(c.name).arg(c.scale);
        // A whole number is stored as an integer (the column's affinity sees to it): only a real
        // value can carry decimals, and the cheap type test spares the rounding of every key.
        needsRounding << QStringLiteral("(typeof(NEW.%1) = 'real' AND NEW.%1 <> ORA_ROUND(NEW.%1, %2))").arg(c.name).arg(c.scale);
        assignments << c.name + QStringLiteral(" = ") + rounded;
        names << c.name;
    }
    // For a column "V" NUMBER(10,2), inserting 1.239 meets the WHEN test and the row is updated to
    // 1.24. That update may fire the update trigger in turn, but the value is rounded by then, so
    // WHEN is false and the chain stops. Nulls and integers fail the typeof test.
    const QString body = QStringLiteral(" ON %1 FOR EACH ROW WHEN %2 BEGIN UPDATE %1 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(table, needsRounding.join(QStringLiteral(" OR ")), assignments.join(QStringLiteral(", ")));
    // The suffix has to go inside the quotes: "T" is cut to "T and becomes "T$ESCALA_I".
    const QString trigger = table.chopped(1);  // the table's quoted name without its closing quote
    return {QStringLiteral("CREATE TRIGGER %1$ESCALA_I\" AFTER INSERT").arg(trigger) + body,
            QStringLiteral("CREATE TRIGGER %1$ESCALA_U\" AFTER UPDATE OF %2").arg(trigger, names.join(QStringLiteral(", ")))
                + body};
}

} // namespace platform::sqlite
