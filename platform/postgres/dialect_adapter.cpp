#include "platform/postgres/dialect_adapter.h"

#include "platform/core/errors.h"
#include "platform/db/dialect_tree.h"
#include "platform/db/translation_cache.h"

#include <QHash>

namespace platform::postgres {

using platform::db::Token;
using platform::db::TokenKind;
using namespace platform::db::dialect;

namespace {

// What one statement's rewrite collects: its parameters in $n order, the quoted names it keeps,
// and whether it is DDL (no parameters there: SYSDATE becomes the server's clock).
struct Context {
    Statement &statement;
    QSet<QString> &quotedNames;
    bool ddl = false;
};

// Bind names become $1, $2, ...: one number per distinct name, without regard to case.
QString numberedParameter(const QString &name, Context &cx)
{
    const QString upper = name.toUpper();
    qsizetype index = cx.statement.parameters.indexOf(upper);
    if (index < 0) {
        cx.statement.parameters << upper;
        index = cx.statement.parameters.size() - 1;
    }
    return QLatin1Char('$') + QString::number(index + 1);
}

// Oracle built-ins PostgreSQL lacks or computes differently: server functions of the engine's
// compatibility script, always named with their schema (a host's search_path is its own).
const QHash<QString, QString> &renamedFunctions()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("NVL"), QStringLiteral("coalesce")},
        {QStringLiteral("SUBSTR"), QStringLiteral("quarv_compat.substr")},
        {QStringLiteral("TRUNC"), QStringLiteral("quarv_compat.trunc")},
        {QStringLiteral("ROUND"), QStringLiteral("quarv_compat.round")},
        {QStringLiteral("GREATEST"), QStringLiteral("quarv_compat.greatest")},
        {QStringLiteral("LEAST"), QStringLiteral("quarv_compat.least")},
        {QStringLiteral("TO_CHAR"), QStringLiteral("quarv_compat.to_char")},
        {QStringLiteral("TO_DATE"), QStringLiteral("quarv_compat.to_date")},
        {QStringLiteral("TO_NUMBER"), QStringLiteral("quarv_compat.to_number")},
        {QStringLiteral("UPPER"), QStringLiteral("quarv_compat.upper")},
        {QStringLiteral("LOWER"), QStringLiteral("quarv_compat.lower")},
        {QStringLiteral("INITCAP"), QStringLiteral("quarv_compat.initcap")},
        {QStringLiteral("LPAD"), QStringLiteral("quarv_compat.lpad")},
        {QStringLiteral("RPAD"), QStringLiteral("quarv_compat.rpad")},
        {QStringLiteral("REPLACE"), QStringLiteral("quarv_compat.replace")},
        {QStringLiteral("INSTR"), QStringLiteral("quarv_compat.instr")},
        {QStringLiteral("ADD_MONTHS"), QStringLiteral("quarv_compat.add_months")},
        {QStringLiteral("LAST_DAY"), QStringLiteral("quarv_compat.last_day")},
    };
    return names;
}

// Oracle's column types on PostgreSQL (DATE keeps its time of day, to the second; INTEGER is
// Oracle's NUMBER(38): whole numbers, a fraction rounded away).
const QHash<QString, QString> &renamedTypes()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("VARCHAR2"), QStringLiteral("varchar")}, {QStringLiteral("NVARCHAR2"), QStringLiteral("varchar")},
        {QStringLiteral("NUMBER"), QStringLiteral("numeric")},   {QStringLiteral("INTEGER"), QStringLiteral("numeric(38)")},
        {QStringLiteral("DATE"), QStringLiteral("timestamp(0)")}, {QStringLiteral("CLOB"), QStringLiteral("text")},
        {QStringLiteral("BLOB"), QStringLiteral("bytea")},
    };
    return names;
}

bool isUpperCaseName(const QString &name)
{
    if (name.isEmpty() || name[0].isDigit())
        return false;
    for (QChar c : name) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit() || c == QLatin1Char('_')
              || c == QLatin1Char('$') || c == QLatin1Char('#')))
            return false;
    }
    return true;
}

// A quoted name made only of upper-case letters, digits, '_', '$' and '#' is the object Oracle
// names without quotes: lower case on PostgreSQL (still quoted, so a reserved word stays a name).
// Any other keeps its quotes and its letter case, also in the result's column names.
QString quotedName(const Token &token, Context &cx)
{
    const QString name = platform::db::unquote(token);
    if (isUpperCaseName(name))
        return quoteName(name.toLower());
    cx.quotedNames.insert(name);
    return token.text;
}

// QUARV.PKG_QUARV.GET_EMPRESA -> quarv.pkg_quarv$get_empresa; QUARV_VEN.VALOR -> quarv_ven.valor.
QString routineName(const QString &dotted)
{
    QStringList parts = dotted.toLower().split(QLatin1Char('.'));
    if (parts.size() == 3)
        parts = QStringList{parts[0], parts[1] + QLatin1Char('$') + parts[2]};
    return parts.join(QLatin1Char('.'));
}

Nodes rewriteNames(Nodes &nodes, Context &cx)
{
    Nodes out;
    out.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node &n = nodes[i];
        if (n.isToken(TokenKind::String)) {
            // Oracle: the empty string is NULL.
            out.push_back(n.token.text == QLatin1String("''") ? textNode(QStringLiteral("NULL")) : n);
            continue;
        }
        if (n.isToken(TokenKind::Parameter)) {
            out.push_back(textNode(numberedParameter(n.token.text.mid(1), cx)));
            continue;
        }
        if (!isNameToken(n) || (!out.empty() && out.back().isOp(u"."))) {
            out.push_back(std::move(n));
            continue;
        }
        const std::size_t length = chainLength(nodes, i);
        const QString dotted = dottedName(nodes, i, length);
        const bool call = i + length < nodes.size() && nodes[i + length].kind == Node::Kind::Group;
        const bool afterAs = !out.empty() && out.back().isWord(u"AS");
        const bool unquoted = n.isToken(TokenKind::Identifier);
        // A three-part name is a package routine, called with or without parentheses.
        if (length == 5 && unquoted && !afterAs && !dotted.endsWith(QLatin1Char('*'))) {
            out.push_back(textNode(routineName(dotted) + (call ? QString() : QStringLiteral("()"))));
            i += length - 1;
            continue;
        }
        if (length == 1 && unquoted) {
            const bool beforeString = i + 1 < nodes.size() && nodes[i + 1].isToken(TokenKind::String);
            if (call && dotted == QLatin1String("DECODE")) {
                out.push_back(textNode(decodeToCase(nodes[i + 1].children, QStringLiteral("IS NOT DISTINCT FROM"))));
                ++i;
                continue;
            }
            if (call && dotted == QLatin1String("NVL2")) {
                const std::vector<Nodes> args = splitArguments(nodes[i + 1].children);
                if (args.size() != 3)
                    throw platform::DatabaseError(QStringLiteral("ORA-00909: invalid number of arguments"), 909);
                out.push_back(textNode(QStringLiteral("CASE WHEN (%1) IS NOT NULL THEN (%2) ELSE (%3) END")
                                           .arg(render(args[0]), render(args[1]), render(args[2]))));
                ++i;
                continue;
            }
            if (call && renamedFunctions().contains(dotted)) {
                out.push_back(textNode(renamedFunctions().value(dotted)));
                continue;  // the group follows as it is
            }
            if (!call && dotted == QLatin1String("SYSDATE")) {
                // The engine's clock, bound, so that tests can move it; DDL takes no parameters.
                out.push_back(textNode(cx.ddl ? QStringLiteral("LOCALTIMESTAMP(0)")
                                              : QStringLiteral("CAST(%1 AS timestamp(0))")
                                                    .arg(numberedParameter(kSysdateParameter, cx))));
                continue;
            }
            if (dotted == QLatin1String("DUAL") && previousIsFromListStart(out)) {
                const bool aliased = i + 1 < nodes.size() && isNameToken(nodes[i + 1]) && !isKeyword(nodes[i + 1]);
                out.push_back(textNode(aliased ? QStringLiteral("(SELECT 'X' AS dummy)")
                                               : QStringLiteral("(SELECT 'X' AS dummy) AS dual"),
                                       false));
                continue;
            }
            if (dotted == QLatin1String("MINUS") && !out.empty()) {
                out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("EXCEPT")));
                continue;
            }
            if (dotted == QLatin1String("DATE") && beforeString) {
                // DATE 'YYYY-MM-DD': an Oracle DATE, so one operand of date arithmetic.
                out.push_back(textNode(QStringLiteral("CAST(%1 AS timestamp(0))").arg(nodes[i + 1].token.text)));
                ++i;
                continue;
            }
            if (!afterAs && !beforeString && renamedTypes().contains(dotted)) {
                out.push_back(textNode(renamedTypes().value(dotted), false));
                continue;
            }
        }
        // Names keep their parts: unquoted as written (PostgreSQL folds them), quoted per Oracle's rule.
        QString text;
        for (std::size_t k = i; k < i + length; ++k) {
            const Node &part = nodes[k];
            text += part.isToken(TokenKind::QuotedName) ? quotedName(part.token, cx) : part.token.text;
        }
        out.push_back(length == 1 && isKeyword(n) ? tokenNode(TokenKind::Identifier, text) : textNode(text));
        i += length - 1;
    }
    return out;
}

// '||' keeps the other operand when one is NULL, is NULL only when all are, and writes numbers as
// Oracle does; '/' never truncates; '+' and '-' also take dates (days, with fraction).
Operand combine(const Operand &left, const QString &op, const Operand &right)
{
    Operand out;
    if (op == QLatin1String("||")) {
        auto piece = [](const QString &text) {
            return text.startsWith(QLatin1Char('\'')) ? text : QStringLiteral("quarv_compat.str(%1)").arg(text);
        };
        out.concat = true;
        out.concatParts = left.concat ? left.concatParts : QStringList{piece(left.text)};
        out.concatParts << piece(right.text);
        out.text = QStringLiteral("NULLIF(concat(%1), '')").arg(out.concatParts.join(QStringLiteral(", ")));
    } else if (op == QLatin1String("*")) {
        out.text = QLatin1Char('(') + left.text + QStringLiteral(" * ") + right.text + QLatin1Char(')');
    } else if (op == QLatin1String("/")) {
        out.text = QStringLiteral("(CAST(%1 AS numeric) / %2)").arg(left.text, right.text);
    } else if (left.numberLiteral && right.numberLiteral) {
        out.text = QLatin1Char('(') + left.text + QLatin1Char(' ') + op + QLatin1Char(' ') + right.text + QLatin1Char(')');
    } else {
        out.text = QStringLiteral("quarv_compat.%1(%2, %3)")
                       .arg(op == QLatin1String("+") ? QStringLiteral("add") : QStringLiteral("sub"), left.text, right.text);
    }
    return out;
}

// PostgreSQL's LIKE takes '\' as its escape by default; Oracle's has none.
void withoutDefaultEscape(Nodes &nodes)
{
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (!nodes[i].isWord(u"LIKE"))
            continue;
        std::size_t end = i + 2;  // after the pattern, and its argument list when it is a call
        if (end < nodes.size() && nodes[end].kind == Node::Kind::Group && nodes[end - 1].kind != Node::Kind::Group)
            ++end;
        if (end < nodes.size() && nodes[end].isWord(u"ESCAPE"))
            continue;
        nodes.insert(nodes.begin() + std::ptrdiff_t(end), textNode(QStringLiteral("ESCAPE ''"), false));
    }
}

// A sub-query in FROM needs a name on PostgreSQL 15; Oracle lets it go without one.
void nameSubqueries(Nodes &nodes)
{
    static const char16_t *const endsFrom[] = {u"WHERE", u"GROUP", u"ORDER", u"HAVING", u"UNION", u"INTERSECT",
                                               u"MINUS", u"EXCEPT", u"CONNECT", u"START", u"FETCH", u"FOR"};
    bool inFrom = false;
    int count = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (n.isWord(u"FROM"))
            inFrom = true;
        for (const char16_t *word : endsFrom)
            inFrom = inFrom && !n.isWord(word);
        const bool subquery = inFrom && i > 0 && n.kind == Node::Kind::Group && !n.children.empty()
            && (n.children[0].isWord(u"SELECT") || n.children[0].isWord(u"WITH"))
            && (nodes[i - 1].isWord(u"FROM") || nodes[i - 1].isWord(u"JOIN") || nodes[i - 1].isOp(u","));
        const bool named = i + 1 < nodes.size()
            && (nodes[i + 1].isWord(u"AS") || (isNameToken(nodes[i + 1]) && !isKeyword(nodes[i + 1])));
        if (subquery && !named)
            nodes.insert(nodes.begin() + std::ptrdiff_t(i + 1), textNode(QStringLiteral("AS subquery%1").arg(++count), false));
    }
}

// ---- NULL columns of a UNION ---------------------------------------------------------------------
// PostgreSQL types a UNION pairwise from the left: a column that is NULL in the first two branches
// becomes text, and a later branch's number or date then fails ("UNION types text and numeric
// cannot be matched"); Oracle types it from the first branch that has a value. A first branch that
// returns no rows, taking each column from the first branch with a value, gives every column its
// type: SELECT z2.c1, z3.c2 FROM (branch 2) z2(c1, c2), (branch 3) z3(c1, c2) WHERE 1 = 0 UNION ALL ...

struct Branch {
    std::size_t begin = 0;  // SELECT
    std::size_t end = 0;    // the set operator after it, or the end of the query
    std::vector<Nodes> items;
};

bool isSetOperator(const Node &n)
{
    return n.isWord(u"UNION") || n.isWord(u"INTERSECT") || n.isWord(u"MINUS") || n.isWord(u"EXCEPT");
}

bool endsQuery(const Node &n)
{
    return n.isWord(u"ORDER") || n.isWord(u"FETCH") || n.isWord(u"OFFSET") || n.isWord(u"FOR");
}

std::vector<Nodes> selectItems(const Nodes &nodes, std::size_t begin, std::size_t end)
{
    std::vector<Nodes> items(1);
    std::size_t i = begin + 1;
    while (i < end && (nodes[i].isWord(u"DISTINCT") || nodes[i].isWord(u"ALL") || nodes[i].isWord(u"UNIQUE")))
        ++i;
    for (; i < end && !nodes[i].isWord(u"FROM"); ++i) {
        if (nodes[i].isOp(u","))
            items.emplace_back();
        else
            items.back().push_back(nodes[i]);
    }
    return items;
}

bool isNullItem(const Nodes &item)
{
    return !item.empty() && item[0].isWord(u"NULL") && item.size() <= 3;
}


std::vector<Branch> unionBranches(const Nodes &nodes)
{
    std::vector<Branch> branches;
    if (nodes.empty() || !nodes[0].isWord(u"SELECT"))
        return branches;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= nodes.size(); ++i) {
        const bool last = i == nodes.size() || endsQuery(nodes[i]);
        if (!last && !isSetOperator(nodes[i]))
            continue;
        if (!last && !nodes[i].isWord(u"UNION"))
            return {};  // INTERSECT and MINUS are left as they are
        branches.push_back({begin, i, selectItems(nodes, begin, i)});
        if (last)
            break;
        begin = i + 1;
        while (begin < nodes.size() && (nodes[begin].isWord(u"ALL") || nodes[begin].isWord(u"DISTINCT")))
            ++begin;
        if (begin >= nodes.size() || !nodes[begin].isWord(u"SELECT"))
            return {};
    }
    return branches;
}

void typeUnionNulls(Nodes &nodes)
{
    const std::vector<Branch> branches = unionBranches(nodes);
    if (branches.size() < 3)
        return;
    const std::size_t columns = branches[0].items.size();
    for (const Branch &b : branches) {
        if (b.items.size() != columns)
            return;
    }
    std::vector<std::size_t> source(columns, 0);  // the first branch with a value, 0 when none
    bool needed = false;
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t b = 0; b < branches.size() && !source[c]; ++b) {
            if (!isNullItem(branches[b].items[c]))
                source[c] = b + 1;
        }
        needed = needed || source[c] > 2;
    }
    if (!needed)
        return;
    QStringList names;
    for (std::size_t c = 0; c < columns; ++c)
        names << QStringLiteral("c%1").arg(c + 1);
    Nodes typed{tokenNode(TokenKind::Identifier, QStringLiteral("SELECT"))};
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0)
            typed.push_back(tokenNode(TokenKind::Operator, QStringLiteral(",")));
        typed.push_back(textNode(source[c] ? QStringLiteral("z%1.c%2").arg(source[c]).arg(c + 1) : QStringLiteral("NULL")));
        // The first branch names the columns: its alias, or the last part of a plain column name.
        const Node &name = branches[0].items[c].back();
        if (!name.isWord(u"NULL")) {
            typed.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("AS")));
            typed.push_back(name);
        }
    }
    typed.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("FROM")));
    QSet<std::size_t> used(source.begin(), source.end());
    used.remove(0);
    bool first = true;
    for (std::size_t b = 1; b <= branches.size(); ++b) {
        if (!used.contains(b))
            continue;
        if (!first)
            typed.push_back(tokenNode(TokenKind::Operator, QStringLiteral(",")));
        first = false;
        Node branch;
        branch.kind = Node::Kind::Group;
        branch.children.assign(nodes.begin() + std::ptrdiff_t(branches[b - 1].begin),
                               nodes.begin() + std::ptrdiff_t(branches[b - 1].end));
        typed.push_back(std::move(branch));
        typed.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("z%1").arg(b)));
        typed.push_back(textNode(QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')'), false));
    }
    for (const char *word : {"WHERE", "1", "=", "0", "UNION", "ALL"})
        typed.push_back(textNode(QString::fromLatin1(word), false));
    nodes.insert(nodes.begin(), typed.begin(), typed.end());
}

bool isRoutine(const QString &dotted) { return dotted.count(QLatin1Char('.')) == 2; }

Nodes rewriteLevel(Nodes nodes, Context &cx)
{
    // A query's columns get Oracle's names, in sub-queries too (an outer "SELECT *" shows them).
    if (!nodes.empty() && (nodes[0].isWord(u"SELECT") || nodes[0].isWord(u"WITH")))
        nodes = aliasSelectItems(nodes, isRoutine);
    typeUnionNulls(nodes);
    for (Node &n : nodes) {
        if (n.kind == Node::Kind::Group || n.kind == Node::Kind::Case) {
            if (n.kind == Node::Kind::Group)
                dropLengthSemantics(n.children);
            n.children = rewriteLevel(std::move(n.children), cx);
        }
    }
    nameSubqueries(nodes);
    nodes = rewriteNames(nodes, cx);
    nodes = rewriteOperators(nodes, combine);
    withoutDefaultEscape(nodes);
    return nodes;
}

// CREATE INDEX schema.name ON schema.table: a PostgreSQL index lives in its table's schema and
// takes its name without one.
void unqualifyIndexName(Nodes &nodes)
{
    std::size_t i = 1;
    if (nodes.empty() || !nodes[0].isWord(u"CREATE"))
        return;
    if (i < nodes.size() && nodes[i].isWord(u"UNIQUE"))
        ++i;
    if (i + 3 < nodes.size() && nodes[i].isWord(u"INDEX") && nodes[i + 2].isOp(u"."))
        nodes.erase(nodes.begin() + std::ptrdiff_t(i + 1), nodes.begin() + std::ptrdiff_t(i + 3));
}

bool isDdl(const Token &first)
{
    return first.isWord(u"CREATE") || first.isWord(u"ALTER") || first.isWord(u"DROP") || first.isWord(u"COMMENT");
}

Statement rewriteStatement(const std::vector<Token> &tokens, std::size_t from, std::size_t to, Translation &out)
{
    Statement statement;
    Context cx{statement, out.quotedNames, from < to && isDdl(tokens[from])};
    Nodes nodes = buildTree(tokens, from, to);
    if (!nodes.empty() && !nodes[0].isWord(u"SELECT") && !nodes[0].isWord(u"WITH"))
        nodes = aliasSelectItems(nodes, isRoutine);  // INSERT ... SELECT, CREATE VIEW ... AS SELECT
    addOptionalFrom(nodes);
    unqualifyIndexName(nodes);
    statement.text = render(rewriteLevel(std::move(nodes), cx));
    return statement;
}

// A statement that is only a routine call runs as a query of that function.
Statement callStatement(const std::vector<Token> &t, std::size_t from, std::size_t to, Translation &out)
{
    std::size_t arguments = from;
    const QString name = routineName(callName(t, from, to, arguments));
    Statement statement = arguments < to ? rewriteStatement(t, arguments + 1, to - 1, out) : Statement{};
    statement.text = QStringLiteral("SELECT %1(%2)").arg(name, statement.text);
    return statement;
}

// A call is a dotted name or a name with arguments; a lone word is a call only inside a block
// (on its own it is COMMIT, ROLLBACK and the like).
bool isCall(const std::vector<Token> &t, std::size_t from, std::size_t to, bool inBlock)
{
    if (!isCallStatement(t, from, to))
        return false;
    if (to - from > 1)
        return true;
    return inBlock && !t[from].isWord(u"ROLLBACK") && !t[from].isWord(u"SAVEPOINT");
}

void translateSessionCommand(const SessionCommand &command, Translation &out)
{
    Statement statement;
    if (command.kind == SessionCommand::Kind::SetRole) {
        // The role and its password travel as values, never in the statement's text.
        statement.text = QStringLiteral("SELECT quarv.set_role($1, $2)");
        statement.parameters = QStringList{QStringLiteral("#ROLE"), QStringLiteral("#PASSWORD")};
        out.values = {{QStringLiteral("#ROLE"), command.role.isEmpty() ? Variant() : Variant(command.role)},
                      {QStringLiteral("#PASSWORD"), command.password.isEmpty() ? Variant() : Variant(command.password)}};
    } else {
        // Settings of the session ("quarv.nls_date_language"), read by the server routines.
        QStringList calls;
        for (const auto &[name, value] : command.settings) {
            const QString parameter = QLatin1Char('#') + name;
            statement.parameters << parameter;
            out.values.emplace_back(parameter, Variant(value));
            calls << QStringLiteral("set_config('quarv.%1', $%2, false)").arg(name.toLower()).arg(statement.parameters.size());
        }
        statement.text = QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
    }
    out.kind = Translation::Kind::Statement;
    out.statements.push_back(std::move(statement));
}

} // namespace

Translation translateUncached(const QString &sql)
{
    Translation out;
    const std::vector<Token> t = significantTokens(sql);
    if (t.empty())
        return out;
    const std::size_t n = t.size();
    if (t[0].isWord(u"DECLARE"))
        throw platform::DatabaseError(QStringLiteral("PLS-00103: blocks with declarations are not supported"));
    if (t[0].isWord(u"BEGIN") && !(n == 1 || t[1].isWord(u"TRANSACTION") || t[1].isWord(u"WORK"))) {
        out.kind = Translation::Kind::Block;
        for (const auto &[a, b] : blockStatements(t))
            out.statements.push_back(isCall(t, a, b, true) ? callStatement(t, a, b, out) : rewriteStatement(t, a, b, out));
        return out;
    }
    const SessionCommand command = sessionCommand(t);
    if (command.kind != SessionCommand::Kind::None) {
        translateSessionCommand(command, out);
        return out;
    }
    out.kind = Translation::Kind::Statement;
    if (t[0].isWord(u"CALL") && isCallStatement(t, 1, n))
        out.statements.push_back(callStatement(t, 1, n, out));
    else if (isCall(t, 0, n, false))
        out.statements.push_back(callStatement(t, 0, n, out));
    else
        out.statements.push_back(rewriteStatement(t, 0, n, out));
    return out;
}

namespace {

using platform::db::TranslationCache;

TranslationCache<Translation> &cache()
{
    static TranslationCache<Translation> c(translateUncached);
    return c;
}

} // namespace

std::shared_ptr<const Translation> translate(const QString &sql) { return cache().get(sql); }

void setTranslationCacheEnabled(bool enabled) { cache().setEnabled(enabled); }

} // namespace platform::postgres
