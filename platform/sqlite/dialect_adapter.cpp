#include "platform/sqlite/dialect_adapter.h"

#include "platform/db/sql_lexer.h"
#include "platform/sqlite/routine_registry.h"
#include "platform/sqlite/schema_names.h"

#include <QHash>
#include <QSet>

namespace platform::sqlite {

using platform::db::Token;
using platform::db::TokenKind;

namespace {

// ---- The statement as a tree ------------------------------------------------------------------
// Tokens without blanks and comments; parentheses and CASE ... END become nested nodes, so every
// rule works on one level at a time. Rules replace spans by Text nodes holding finished SQLite text.

struct Node {
    enum class Kind { Token, Group, Case, Text };
    Kind kind = Kind::Token;
    Token token{TokenKind::Operator, QString()};  // Token
    std::vector<Node> children;                   // Group, Case
    bool closed = true;                           // Group: its ')' was written
    QString text;                                 // Text
    bool operand = false;                         // Text: stands for a value

    bool isToken(TokenKind k) const { return kind == Kind::Token && token.kind == k; }
    bool isOp(QStringView op) const { return kind == Kind::Token && token.isOperator(op); }
    bool isWord(QStringView w) const { return kind == Kind::Token && token.isWord(w); }
};
using Nodes = std::vector<Node>;

Node textNode(const QString &text, bool operand = true)
{
    Node n;
    n.kind = Node::Kind::Text;
    n.text = text;
    n.operand = operand;
    return n;
}

Node tokenNode(TokenKind kind, const QString &text)
{
    Node n;
    n.token = Token{kind, text};
    return n;
}

// Builds the tree from tokens[from, to). A ')' without its '(' stays a token for SQLite to refuse.
Nodes buildTree(const std::vector<Token> &tokens, std::size_t &pos, std::size_t to, int depth)
{
    Nodes out;
    while (pos < to) {
        const Token &t = tokens[pos];
        const bool group = t.isOperator(u"(");
        if (group || t.isWord(u"CASE")) {
            ++pos;
            Node nested;
            nested.kind = group ? Node::Kind::Group : Node::Kind::Case;
            nested.children = buildTree(tokens, pos, to, depth + 1);
            nested.closed = pos < to && (group ? tokens[pos].isOperator(u")") : tokens[pos].isWord(u"END"));
            if (nested.closed)
                ++pos;
            out.push_back(std::move(nested));
        } else if (t.isOperator(u")") && depth > 0) {
            return out;  // the caller consumes it
        } else if (t.isWord(u"END") && depth > 0) {
            return out;  // ends the enclosing CASE; the caller consumes it
        } else {
            out.push_back(Node{Node::Kind::Token, t, {}, true, {}, false});
            ++pos;
        }
    }
    return out;
}

QString render(const Nodes &nodes);
bool isKeyword(const Node &n);

QString renderNode(const Node &n)
{
    switch (n.kind) {
    case Node::Kind::Token: return n.token.text;
    case Node::Kind::Text: return n.text;
    case Node::Kind::Group: return QLatin1Char('(') + render(n.children) + (n.closed ? QStringLiteral(")") : QString());
    case Node::Kind::Case:
        return QStringLiteral("CASE ") + render(n.children) + (n.closed ? QStringLiteral(" END") : QString());
    }
    return QString();
}

QString render(const Nodes &nodes)
{
    QString out;
    const Node *previous = nullptr;
    for (const Node &n : nodes) {
        const QString piece = renderNode(n);
        if (piece.isEmpty())
            continue;
        // No blank around '.', before ',' nor between a function's name and its arguments keeps
        // names and calls readable; elsewhere one blank separates tokens (SQLite needs it between words).
        const bool call = n.kind == Node::Kind::Group && previous
            && ((previous->kind == Node::Kind::Token && previous->token.kind == TokenKind::Identifier
                 && !isKeyword(*previous))
                || (previous->kind == Node::Kind::Text && previous->operand));
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('.')) && !out.endsWith(QLatin1Char('(')) && !call
            && !(n.kind == Node::Kind::Token && (n.token.isOperator(u".") || n.token.isOperator(u","))))
            out += QLatin1Char(' ');
        previous = &n;
        out += piece;
    }
    return out;
}

// ---- Words -------------------------------------------------------------------------------------

const QSet<QString> &keywords()
{
    // Words that never stand for a value: a '+' or '-' after one is a sign, and one after an
    // expression is not an alias.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("AS"), QStringLiteral("ON"),
        QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("INNER"),
        QStringLiteral("OUTER"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("GROUP"),
        QStringLiteral("BY"), QStringLiteral("ORDER"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("ALL"), QStringLiteral("INTERSECT"), QStringLiteral("MINUS"), QStringLiteral("EXCEPT"),
        QStringLiteral("DISTINCT"), QStringLiteral("UNIQUE"), QStringLiteral("WHEN"), QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("IS"), QStringLiteral("IN"),
        QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("EXISTS"), QStringLiteral("INSERT"),
        QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("UPDATE"), QStringLiteral("SET"),
        QStringLiteral("DELETE"), QStringLiteral("CREATE"), QStringLiteral("TABLE"), QStringLiteral("INDEX"),
        QStringLiteral("VIEW"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULLS"),
        QStringLiteral("FIRST"), QStringLiteral("LAST"), QStringLiteral("WITH"), QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("ROWS"), QStringLiteral("RANGE"), QStringLiteral("ESCAPE"),
        QStringLiteral("USING"), QStringLiteral("NATURAL"), QStringLiteral("RETURN"), QStringLiteral("DEFAULT"),
        QStringLiteral("PRIMARY"), QStringLiteral("KEY"), QStringLiteral("CONSTRAINT"), QStringLiteral("REFERENCES"),
        QStringLiteral("CHECK"), QStringLiteral("FOREIGN"), QStringLiteral("LIMIT"), QStringLiteral("OFFSET"),
        QStringLiteral("FETCH"), QStringLiteral("FOR"), QStringLiteral("PRECEDING"), QStringLiteral("FOLLOWING"),
        QStringLiteral("UNBOUNDED"), QStringLiteral("CURRENT"), QStringLiteral("ROW"), QStringLiteral("COLLATE"),
    };
    return words;
}

bool isKeyword(const Node &n)
{
    return n.kind == Node::Kind::Token && n.token.kind == TokenKind::Identifier
        && keywords().contains(n.token.text.toUpper());
}

QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteLiteral(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// One part of a dotted name as Oracle reads it: unquoted upper case, quoted as written.
QString namePart(const Node &n)
{
    return n.token.kind == TokenKind::QuotedName ? platform::db::unquote(n.token) : n.token.text.toUpper();
}

bool isNameToken(const Node &n)
{
    return n.isToken(TokenKind::Identifier) || n.isToken(TokenKind::QuotedName);
}

// The length of the dotted name starting at nodes[i] (parts and dots, possibly ending in ".*").
std::size_t chainLength(const Nodes &nodes, std::size_t i)
{
    std::size_t j = i + 1;
    while (j + 1 < nodes.size() && nodes[j].isOp(u".")
           && (isNameToken(nodes[j + 1]) || nodes[j + 1].isOp(u"*")))
        j += 2;
    return j - i;
}

// ---- Built-in functions ------------------------------------------------------------------------

const QHash<QString, QString> &renamedFunctions()
{
    // Oracle built-ins that SQLite lacks or computes differently, registered by the engine.
    static const QHash<QString, QString> names = {
        {QStringLiteral("NVL"), QStringLiteral("COALESCE")},
        {QStringLiteral("NVL2"), QStringLiteral("ORA_NVL2")},
        {QStringLiteral("SUBSTR"), QStringLiteral("ORA_SUBSTR")},
        {QStringLiteral("UPPER"), QStringLiteral("ORA_UPPER")},
        {QStringLiteral("LOWER"), QStringLiteral("ORA_LOWER")},
        {QStringLiteral("INITCAP"), QStringLiteral("ORA_INITCAP")},
        {QStringLiteral("TRUNC"), QStringLiteral("ORA_TRUNC")},
        {QStringLiteral("ROUND"), QStringLiteral("ORA_ROUND")},
        {QStringLiteral("GREATEST"), QStringLiteral("ORA_GREATEST")},
        {QStringLiteral("LEAST"), QStringLiteral("ORA_LEAST")},
        {QStringLiteral("TO_CHAR"), QStringLiteral("ORA_TO_CHAR")},
        {QStringLiteral("TO_DATE"), QStringLiteral("ORA_TO_DATE")},
        {QStringLiteral("TO_NUMBER"), QStringLiteral("ORA_TO_NUMBER")},
        {QStringLiteral("LPAD"), QStringLiteral("ORA_LPAD")},
        {QStringLiteral("RPAD"), QStringLiteral("ORA_RPAD")},
        {QStringLiteral("INSTR"), QStringLiteral("ORA_INSTR")},
        {QStringLiteral("REPLACE"), QStringLiteral("ORA_REPLACE")},
        {QStringLiteral("CONCAT"), QStringLiteral("ORA_CONCAT")},
        {QStringLiteral("ADD_MONTHS"), QStringLiteral("ORA_ADD_MONTHS")},
        {QStringLiteral("LAST_DAY"), QStringLiteral("ORA_LAST_DAY")},
        {QStringLiteral("MONTHS_BETWEEN"), QStringLiteral("ORA_MONTHS_BETWEEN")},
        {QStringLiteral("MOD"), QStringLiteral("ORA_MOD")},
        {QStringLiteral("TRIM"), QStringLiteral("ORA_TRIM")},
        {QStringLiteral("LTRIM"), QStringLiteral("ORA_LTRIM")},
        {QStringLiteral("RTRIM"), QStringLiteral("ORA_RTRIM")},
        {QStringLiteral("CEIL"), QStringLiteral("ORA_CEIL")},
        {QStringLiteral("FLOOR"), QStringLiteral("ORA_FLOOR")},
        {QStringLiteral("POWER"), QStringLiteral("ORA_POWER")},
        {QStringLiteral("SIGN"), QStringLiteral("ORA_SIGN")},
    };
    return names;
}

// The arguments of a call: its group's children split at top-level commas.
std::vector<Nodes> splitArguments(const Nodes &children)
{
    std::vector<Nodes> args(1);
    for (const Node &n : children) {
        if (n.isOp(u","))
            args.emplace_back();
        else
            args.back().push_back(n);
    }
    if (args.size() == 1 && args[0].empty())
        args.clear();
    return args;
}

QString decodeToCase(const Nodes &children)
{
    // DECODE(e, s1, r1, ..., d): first match wins and NULL matches NULL, which is SQLite's IS.
    const std::vector<Nodes> args = splitArguments(children);
    if (args.size() < 3)
        throw platform::DatabaseError(QStringLiteral("ORA-00938: not enough arguments for function"), 938);
    const QString subject = QLatin1Char('(') + render(args[0]) + QLatin1Char(')');
    QString out = QStringLiteral("CASE");
    std::size_t i = 1;
    for (; i + 1 < args.size(); i += 2) {
        out += QStringLiteral(" WHEN ") + subject + QStringLiteral(" IS (") + render(args[i]) + QStringLiteral(") THEN (")
            + render(args[i + 1]) + QLatin1Char(')');
    }
    if (i < args.size())
        out += QStringLiteral(" ELSE (") + render(args[i]) + QLatin1Char(')');
    return out + QStringLiteral(" END");
}

QString routineCall(const QString &name, const Nodes *args)
{
    QString out = QLatin1String(kCallFunction) + QLatin1Char('(') + quoteLiteral(name);
    if (args && !args->empty())
        out += QStringLiteral(", ") + render(*args);
    return out + QLatin1Char(')');
}

// ---- Rules on one level ------------------------------------------------------------------------

bool previousIsFromListStart(const Nodes &out)
{
    if (out.empty())
        return false;
    const Node &p = out.back();
    return p.isWord(u"FROM") || p.isWord(u"JOIN") || p.isOp(u",");
}

// Dotted names, routine calls, built-ins, literals and parameters.
Nodes rewriteNames(Nodes &nodes)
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
            // SQLite matches parameter names with regard to case; the binder looks them up in upper case.
            out.push_back(tokenNode(TokenKind::Parameter, n.token.text.toUpper()));
            continue;
        }
        if (!isNameToken(n)) {
            out.push_back(std::move(n));
            continue;
        }
        const bool afterDot = !out.empty() && out.back().isOp(u".");
        const std::size_t length = chainLength(nodes, i);
        QStringList parts;
        for (std::size_t k = i; k < i + length; k += 2)
            parts << (nodes[k].isOp(u"*") ? QStringLiteral("*") : namePart(nodes[k]));
        const bool call = i + length < nodes.size() && nodes[i + length].kind == Node::Kind::Group;
        const QString dotted = parts.join(QLatin1Char('.'));
        const std::size_t last = i + length - 1;

        const bool afterAs = !out.empty() && out.back().isWord(u"AS");
        if (!afterDot && !afterAs && n.token.kind == TokenKind::Identifier && findRoutine(dotted)) {
            out.push_back(textNode(routineCall(dotted, call ? &nodes[i + length].children : nullptr)));
            i = last + (call ? 1 : 0);
            continue;
        }
        if (length == 1 && n.token.kind == TokenKind::Identifier && !afterDot) {
            const QString upper = parts[0];
            if (call && upper == QLatin1String("DECODE")) {
                out.push_back(textNode(decodeToCase(nodes[i + 1].children)));
                ++i;
                continue;
            }
            if (call) {
                const auto renamed = renamedFunctions().constFind(upper);
                out.push_back(tokenNode(TokenKind::Identifier, renamed == renamedFunctions().constEnd() ? upper : *renamed));
                continue;  // the group follows as it is
            }
            if (upper == QLatin1String("SYSDATE")) {
                out.push_back(textNode(QStringLiteral("ORA_SYSDATE()")));
                continue;
            }
            if (upper == QLatin1String("DUAL") && previousIsFromListStart(out)) {
                const bool aliased = i + 1 < nodes.size() && isNameToken(nodes[i + 1]) && !isKeyword(nodes[i + 1]);
                out.push_back(textNode(aliased ? QStringLiteral("(SELECT 'X' AS DUMMY)")
                                               : QStringLiteral("(SELECT 'X' AS DUMMY) AS DUAL"),
                                       false));
                continue;
            }
            if (upper == QLatin1String("DATE") && i + 1 < nodes.size() && nodes[i + 1].isToken(TokenKind::String)) {
                // DATE 'YYYY-MM-DD': the storage form of that midnight.
                out.push_back(textNode(quoteLiteral(platform::db::unquote(nodes[i + 1].token) + QStringLiteral(" 00:00:00"))));
                ++i;
                continue;
            }
            if (upper == QLatin1String("MINUS") && !out.empty()) {
                out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("EXCEPT")));
                continue;
            }
        }
        // A schema-qualified name becomes one SQLite name; the rest keep their parts.
        std::size_t k = i;
        QString text;
        if (!afterDot && length >= 3 && isKnownSchema(parts[0])) {
            text = quoteName(parts[0] + QLatin1Char('.') + parts[1]);
            k = i + 4;
        }
        for (; k < i + length; k += 2) {
            if (!text.isEmpty())
                text += QLatin1Char('.');
            const Node &part = nodes[k];
            if (part.isOp(u"*"))
                text += QLatin1Char('*');
            else if (part.token.kind == TokenKind::QuotedName)
                text += part.token.text;
            else
                text += part.token.text.toUpper();
        }
        Node name = textNode(text, !isKeyword(nodes[i]) || length > 1);
        if (length == 1 && isKeyword(nodes[i]))
            name = tokenNode(TokenKind::Identifier, text);
        out.push_back(std::move(name));
        i = last;
    }
    return out;
}

// Arithmetic and concatenation: Oracle's precedence (* and / above + - ||, left to right), '||'
// skipping nulls, '+'/'-' aware of dates, '/' never truncating.
bool isOperand(const Node &n)
{
    switch (n.kind) {
    case Node::Kind::Group:
    case Node::Kind::Case: return true;
    case Node::Kind::Text: return n.operand;
    case Node::Kind::Token:
        switch (n.token.kind) {
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Parameter:
        case TokenKind::QuotedName: return true;
        case TokenKind::Identifier: return n.token.isWord(u"NULL") || !isKeyword(n);
        default: return false;
        }
    }
    return false;
}

bool isArithmetic(const Node &n)
{
    return n.isOp(u"||") || n.isOp(u"+") || n.isOp(u"-") || n.isOp(u"*") || n.isOp(u"/");
}

struct Operand {
    QString text;
    bool numberLiteral = false;
    bool concat = false;       // an ORA_CONCAT whose arguments can take more
    QStringList concatParts;
};

// One operand starting at nodes[i]: signs, a value, and a window clause after a call.
bool readOperand(const Nodes &nodes, std::size_t &i, Operand &operand)
{
    std::size_t j = i;
    QString signs;
    while (j < nodes.size() && (nodes[j].isOp(u"-") || nodes[j].isOp(u"+"))) {
        signs += nodes[j].token.text;
        ++j;
    }
    if (j >= nodes.size() || !isOperand(nodes[j]))
        return false;
    Nodes span{nodes[j]};
    ++j;
    // A function call: name then its argument group, then OVER (...) / KEEP (...).
    if (nodes[j - 1].kind != Node::Kind::Group && j < nodes.size() && nodes[j].kind == Node::Kind::Group)
        span.push_back(nodes[j++]);
    while (j + 1 < nodes.size() && (nodes[j].isWord(u"OVER") || nodes[j].isWord(u"KEEP"))
           && nodes[j + 1].kind == Node::Kind::Group) {
        span.push_back(nodes[j]);
        span.push_back(nodes[j + 1]);
        j += 2;
    }
    operand.text = signs + render(span);
    operand.numberLiteral = span.size() == 1 && span[0].isToken(TokenKind::Number);
    i = j;
    return true;
}

Operand combine(const Operand &left, const QString &op, const Operand &right)
{
    Operand out;
    if (op == QLatin1String("||")) {
        out.concat = true;
        out.concatParts = left.concat ? left.concatParts : QStringList{left.text};
        out.concatParts << right.text;
        out.text = QStringLiteral("ORA_CONCAT(") + out.concatParts.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (op == QLatin1String("*")) {
        out.text = QLatin1Char('(') + left.text + QStringLiteral(" * ") + right.text + QLatin1Char(')');
    } else if (op == QLatin1String("/")) {
        out.text = QLatin1Char('(') + left.text + QStringLiteral(" * 1.0 / ") + right.text + QLatin1Char(')');
    } else if (left.numberLiteral && right.numberLiteral) {
        out.text = QLatin1Char('(') + left.text + QLatin1Char(' ') + op + QLatin1Char(' ') + right.text + QLatin1Char(')');
    } else {
        out.text = (op == QLatin1String("+") ? QStringLiteral("ORA_ADD(") : QStringLiteral("ORA_SUB(")) + left.text
            + QStringLiteral(", ") + right.text + QLatin1Char(')');
    }
    return out;
}

Nodes rewriteOperators(const Nodes &nodes)
{
    Nodes out;
    std::size_t i = 0;
    while (i < nodes.size()) {
        const bool startsValue = out.empty() || !(isOperand(out.back()) || out.back().kind == Node::Kind::Group);
        std::size_t j = i;
        Operand first;
        if (!startsValue || !readOperand(nodes, j, first)) {
            out.push_back(nodes[i]);
            ++i;
            continue;
        }
        // Operands and operators of the run, then precedence: products first, then the rest left to right.
        std::vector<Operand> operands{first};
        QStringList ops;
        while (j < nodes.size() && isArithmetic(nodes[j])) {
            std::size_t k = j + 1;
            Operand next;
            if (!readOperand(nodes, k, next))
                break;
            ops << nodes[j].token.text;
            operands.push_back(next);
            j = k;
        }
        if (ops.isEmpty()) {
            for (; i < j; ++i)
                out.push_back(nodes[i]);
            continue;
        }
        std::vector<Operand> terms{operands[0]};
        QStringList termOps;
        for (qsizetype k = 0; k < ops.size(); ++k) {
            if (ops[k] == QLatin1String("*") || ops[k] == QLatin1String("/"))
                terms.back() = combine(terms.back(), ops[k], operands[std::size_t(k + 1)]);
            else {
                termOps << ops[k];
                terms.push_back(operands[std::size_t(k + 1)]);
            }
        }
        Operand result = terms[0];
        for (qsizetype k = 0; k < termOps.size(); ++k)
            result = combine(result, termOps[k], terms[std::size_t(k + 1)]);
        out.push_back(textNode(result.text));
        i = j;
    }
    return out;
}

// Oracle sorts NULLs as the greatest value: last ascending, first descending. SQLite does the
// opposite unless told.
bool endsOrderItems(const Node &n)
{
    static const char16_t *const words[] = {u"LIMIT", u"OFFSET", u"FETCH", u"FOR", u"UNION", u"INTERSECT",
                                            u"EXCEPT", u"MINUS", u"ROWS", u"RANGE", u"GROUPS"};
    for (const char16_t *w : words) {
        if (n.isWord(w))
            return true;
    }
    return n.isOp(u";");
}

void closeOrderItem(Nodes &out, std::size_t itemStart)
{
    if (out.size() <= itemStart)
        return;
    const Node &last = out.back();
    if (out.size() >= itemStart + 2 && out[out.size() - 2].isWord(u"NULLS"))
        return;
    if (last.isWord(u"DESC")) {
        out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("NULLS")));
        out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("FIRST")));
    } else {
        out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("NULLS")));
        out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("LAST")));
    }
}

Nodes rewriteOrderBy(const Nodes &nodes)
{
    Nodes out;
    bool inOrder = false;
    std::size_t itemStart = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (inOrder && (n.isOp(u",") || endsOrderItems(n))) {
            closeOrderItem(out, itemStart);
            if (!n.isOp(u","))
                inOrder = false;
            out.push_back(n);
            itemStart = out.size();
            continue;
        }
        out.push_back(n);
        if (n.isWord(u"BY") && i > 0 && nodes[i - 1].isWord(u"ORDER")) {
            inOrder = true;
            itemStart = out.size();
        }
    }
    if (inOrder)
        closeOrderItem(out, itemStart);
    return out;
}

// Oracle names an unaliased expression column after its text (upper case, no blanks); SQLite
// would name it after the rewritten text. Give such columns their Oracle name.
QString oracleColumnName(const Nodes &item)
{
    QString name;
    for (const Node &n : item) {
        switch (n.kind) {
        case Node::Kind::Token:
            name += n.token.kind == TokenKind::Identifier ? n.token.text.toUpper() : n.token.text;
            break;
        case Node::Kind::Group: name += QLatin1Char('(') + oracleColumnName(n.children) + QLatin1Char(')'); break;
        case Node::Kind::Case: name += QStringLiteral("CASE") + oracleColumnName(n.children) + QStringLiteral("END"); break;
        case Node::Kind::Text: name += n.text; break;
        }
    }
    return name;
}

bool needsAlias(const Nodes &item)
{
    if (item.empty())
        return false;
    const Node &last = item.back();
    if (item.size() >= 2) {
        const Node &before = item[item.size() - 2];
        if (before.isWord(u"AS"))
            return false;
        const bool lastIsName = last.isToken(TokenKind::QuotedName) || (last.isToken(TokenKind::Identifier) && !isKeyword(last));
        if (lastIsName && (isOperand(before) || before.kind == Node::Kind::Group) && !before.isOp(u"."))
            return false;  // "expression alias"
    }
    // A plain column (t.col, t.*, *) keeps its column name, unless it is a pseudo-column or routine.
    if (chainLength(item, 0) == item.size() && isNameToken(item[0])) {
        QStringList parts;
        for (std::size_t k = 0; k < item.size(); k += 2)
            parts << (item[k].isOp(u"*") ? QStringLiteral("*") : namePart(item[k]));
        const QString dotted = parts.join(QLatin1Char('.'));
        return dotted == QLatin1String("SYSDATE") || findRoutine(dotted) != nullptr;
    }
    return !(item.size() == 1 && item[0].isOp(u"*"));
}

Nodes aliasSelectItems(const Nodes &nodes)
{
    Nodes out;
    bool inList = false;
    Nodes item;
    auto flush = [&] {
        const bool alias = needsAlias(item);
        const QString name = alias ? oracleColumnName(item) : QString();
        for (Node &n : item)
            out.push_back(std::move(n));
        if (alias) {
            out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("AS")));
            out.push_back(tokenNode(TokenKind::QuotedName, quoteName(name)));
        }
        item.clear();
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (!inList) {
            out.push_back(n);
            if (n.isWord(u"SELECT")) {
                inList = true;
                while (i + 1 < nodes.size() && (nodes[i + 1].isWord(u"DISTINCT") || nodes[i + 1].isWord(u"ALL")
                                                || nodes[i + 1].isWord(u"UNIQUE")))
                    out.push_back(nodes[++i]);
            }
            continue;
        }
        if (n.isWord(u"FROM") || n.isWord(u"INTO") || n.isOp(u";")) {
            flush();
            inList = false;
            out.push_back(n);
        } else if (n.isOp(u",")) {
            flush();
            out.push_back(n);
        } else {
            item.push_back(n);
        }
    }
    if (inList)
        flush();
    return out;
}

// VARCHAR2(40 CHAR) and VARCHAR2(40 BYTE): SQLite takes only the number.
void dropLengthSemantics(Nodes &children)
{
    if (children.size() == 2 && children[0].isToken(TokenKind::Number)
        && (children[1].isWord(u"CHAR") || children[1].isWord(u"BYTE")))
        children.pop_back();
}

// DEFAULT SYSDATE and other computed defaults: SQLite takes an expression there only in parentheses.
void parenthesiseDefaults(Nodes &nodes)
{
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (nodes[i].isWord(u"DEFAULT") && nodes[i + 1].kind == Node::Kind::Text && nodes[i + 1].operand
            && nodes[i + 1].text != QLatin1String("NULL"))
            nodes[i + 1].text = QLatin1Char('(') + nodes[i + 1].text + QLatin1Char(')');
    }
}

Nodes rewriteLevel(Nodes nodes)
{
    // A query's columns get Oracle's names, in sub-queries too (an outer "SELECT *" shows them).
    if (!nodes.empty() && (nodes[0].isWord(u"SELECT") || nodes[0].isWord(u"WITH")))
        nodes = aliasSelectItems(nodes);
    for (Node &n : nodes) {
        if (n.kind == Node::Kind::Group || n.kind == Node::Kind::Case) {
            if (n.kind == Node::Kind::Group)
                dropLengthSemantics(n.children);
            n.children = rewriteLevel(std::move(n.children));
        }
    }
    nodes = rewriteNames(nodes);
    nodes = rewriteOperators(nodes);
    parenthesiseDefaults(nodes);
    return rewriteOrderBy(nodes);
}

// ---- Statements --------------------------------------------------------------------------------

std::vector<Token> significantTokens(const QString &sql)
{
    std::vector<Token> tokens;
    for (Token &t : platform::db::tokenize(sql)) {
        if (!t.isTrivia())
            tokens.push_back(std::move(t));
    }
    // A statement may end with ';' and, as in scripts, a '/' line.
    while (!tokens.empty() && (tokens.back().isOperator(u";") || tokens.back().isOperator(u"/")))
        tokens.pop_back();
    return tokens;
}

QString rewriteStatement(const std::vector<Token> &tokens, std::size_t from, std::size_t to)
{
    std::size_t pos = from;
    Nodes nodes = buildTree(tokens, pos, to, 0);  // a stray ')' stays a token for SQLite to refuse
    if (!nodes.empty() && !nodes[0].isWord(u"SELECT") && !nodes[0].isWord(u"WITH"))
        nodes = aliasSelectItems(nodes);  // INSERT ... SELECT, CREATE VIEW ... AS SELECT
    // DELETE schema.table WHERE ...: Oracle's FROM is optional.
    if (nodes.size() >= 2 && nodes[0].isWord(u"DELETE") && !nodes[1].isWord(u"FROM"))
        nodes.insert(nodes.begin() + 1, tokenNode(TokenKind::Identifier, QStringLiteral("FROM")));
    return render(rewriteLevel(std::move(nodes)));
}

// A block statement that is only a (dotted) name with an optional argument list: a call.
bool isCallStatement(const std::vector<Token> &t, std::size_t from, std::size_t to)
{
    if (from >= to || !(t[from].kind == TokenKind::Identifier || t[from].kind == TokenKind::QuotedName))
        return false;
    std::size_t i = from + 1;
    while (i + 1 < to && t[i].isOperator(u".") && (t[i + 1].kind == TokenKind::Identifier || t[i + 1].kind == TokenKind::QuotedName))
        i += 2;
    if (i == to)
        return true;
    if (!t[i].isOperator(u"("))
        return false;
    int depth = 0;
    for (; i < to; ++i) {
        if (t[i].isOperator(u"("))
            ++depth;
        else if (t[i].isOperator(u")") && --depth == 0)
            return i + 1 == to;
    }
    return false;
}

QString callStatement(const std::vector<Token> &t, std::size_t from, std::size_t to)
{
    QStringList parts;
    std::size_t i = from;
    for (; i < to && !t[i].isOperator(u"("); ++i) {
        if (!t[i].isOperator(u"."))
            parts << (t[i].kind == TokenKind::QuotedName ? platform::db::unquote(t[i]) : t[i].text.toUpper());
    }
    const QString name = parts.join(QLatin1Char('.'));
    if (!findRoutine(name)) {
        // Oracle's own wording for a routine that does not exist.
        throw platform::DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    }
    QString args;
    if (i < to)
        args = rewriteStatement(t, i + 1, to - 1);
    return QStringLiteral("SELECT ") + QLatin1String(kCallFunction) + QLatin1Char('(') + quoteLiteral(name)
        + (args.isEmpty() ? QString() : QStringLiteral(", ") + args) + QLatin1Char(')');
}

void translateBlock(const std::vector<Token> &t, Translation &out)
{
    // BEGIN s1; s2; ... END: statements split at ';' outside parentheses; a nested BEGIN ... END
    // runs in line; NULL; and COMMIT; do nothing (the caller owns the transaction).
    std::size_t end = t.size();
    if (end > 1 && t[end - 1].kind == TokenKind::Identifier && !t[end - 1].isWord(u"END") && t[end - 2].isWord(u"END"))
        --end;  // END label
    if (end == 0 || !t[end - 1].isWord(u"END"))
        throw platform::DatabaseError(QStringLiteral("PLS-00103: Encountered the end of the block without END"));
    --end;
    out.kind = Translation::Kind::Block;
    std::size_t start = 1;
    int depth = 0;
    auto flush = [&](std::size_t stop) {
        std::size_t a = start;
        while (a < stop && t[a].isWord(u"BEGIN"))
            ++a;
        const std::size_t b = stop;
        const bool single = b == a + 1;
        const bool nestedEnd = (single || (b == a + 2 && t[a + 1].kind == TokenKind::Identifier)) && t[a].isWord(u"END");
        if (a < b && !nestedEnd && !(single && (t[a].isWord(u"NULL") || t[a].isWord(u"COMMIT")))) {
            out.statements << (isCallStatement(t, a, b) ? callStatement(t, a, b) : rewriteStatement(t, a, b));
        }
        start = stop + 1;
    };
    for (std::size_t i = 1; i < end; ++i) {
        if (t[i].isOperator(u"("))
            ++depth;
        else if (t[i].isOperator(u")"))
            --depth;
        else if (depth == 0 && t[i].isOperator(u";"))
            flush(i);
    }
    flush(end);
}

QString settingValue(const Token &t)
{
    return t.kind == TokenKind::String || t.kind == TokenKind::QuotedName ? platform::db::unquote(t) : t.text.toUpper();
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
    if (t[0].isWord(u"BEGIN")) {
        translateBlock(t, out);
        return out;
    }
    if (n >= 2 && t[0].isWord(u"SET") && t[1].isWord(u"ROLE")) {
        out.kind = Translation::Kind::SetRole;
        if (n >= 3 && !t[2].isWord(u"NONE"))
            out.role = settingValue(t[2]);
        if (n == 6 && t[3].isWord(u"IDENTIFIED") && t[4].isWord(u"BY"))
            out.password = t[5].kind == TokenKind::QuotedName ? platform::db::unquote(t[5]) : t[5].text;
        else if (n != 3)
            throw platform::DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended"));
        return out;
    }
    if (n >= 3 && t[0].isWord(u"ALTER") && t[1].isWord(u"SESSION") && t[2].isWord(u"SET")) {
        out.kind = Translation::Kind::AlterSession;
        for (std::size_t i = 3; i + 2 < n; i += 3) {
            if (!t[i + 1].isOperator(u"="))
                throw platform::DatabaseError(QStringLiteral("ORA-00922: missing or invalid option"));
            out.settings.emplace_back(t[i].text.toUpper(), settingValue(t[i + 2]));
        }
        return out;
    }
    if (t[0].isWord(u"CALL") && isCallStatement(t, 1, n)) {
        out.kind = Translation::Kind::Statement;
        out.statements << callStatement(t, 1, n);
        return out;
    }
    if (n >= 5 && t[0].isWord(u"CREATE") && t[1].isWord(u"OR") && t[2].isWord(u"REPLACE") && t[3].isWord(u"VIEW")) {
        // SQLite has no OR REPLACE for views: drop and create, all or none.
        std::vector<Token> create{t[0]};
        create.insert(create.end(), t.begin() + 3, t.end());
        std::size_t nameEnd = 3;  // CREATE VIEW name [. name]
        while (nameEnd + 2 < create.size() && create[nameEnd].isOperator(u"."))
            nameEnd += 2;
        std::vector<Token> drop{Token{TokenKind::Identifier, QStringLiteral("DROP")},
                                Token{TokenKind::Identifier, QStringLiteral("VIEW")},
                                Token{TokenKind::Identifier, QStringLiteral("IF")},
                                Token{TokenKind::Identifier, QStringLiteral("EXISTS")}};
        drop.insert(drop.end(), create.begin() + 2, create.begin() + std::ptrdiff_t(nameEnd));
        out.kind = Translation::Kind::Block;
        out.statements << rewriteStatement(drop, 0, drop.size()) << rewriteStatement(create, 0, create.size());
        return out;
    }
    out.kind = Translation::Kind::Statement;
    out.statements << rewriteStatement(t, 0, n);
    return out;
}

namespace {

struct Cache {
    QHash<QString, std::shared_ptr<const Translation>> entries;
    std::uint64_t generation = 0;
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
    if (!c.enabled)
        return std::make_shared<const Translation>(translateUncached(sql));
    const std::uint64_t generation = routineGeneration();
    if (generation != c.generation) {
        c.entries.clear();
        c.generation = generation;
    }
    const auto found = c.entries.constFind(sql);
    if (found != c.entries.constEnd())
        return *found;
    auto translation = std::make_shared<const Translation>(translateUncached(sql));
    if (c.entries.size() >= kCacheLimit)
        c.entries.clear();
    c.entries.insert(sql, translation);
    return translation;
}

void setTranslationCacheEnabled(bool enabled) { cache().enabled = enabled; }
void clearTranslationCache() { cache().entries.clear(); }

} // namespace platform::sqlite
