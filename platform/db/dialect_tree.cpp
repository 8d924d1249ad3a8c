/*
 * Turns SQL tokens into a tree in which a parenthesis or a CASE ... END is one node, rewrites
 * lists of such nodes and writes them back as text. significantTokens drops trivia, buildTree
 * nests the rest, the rewrites put in Text nodes holding finished SQL, and render joins the
 * pieces. The rewrites treat one level and do not descend into children, so nested levels need
 * calls of their own. The helpers for calls, blocks and session commands read the flat token list
 * instead.
 */
#include "platform/db/dialect_tree.h"

#include "platform/core/errors.h"

namespace platform::db::dialect {

// The operand flag tells whether the text stands for a value: isOperand returns it, and render
// puts no blank between such text and a group after it.
Node textNode(const QString &text, bool operand)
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

namespace {

// Collects siblings until "to" or a closer that ends the enclosing level. pos is shared with the
// caller, so on return it stands on that closer. "a + (b)" gives three nodes, the last a Group
// holding b.
Nodes buildLevel(const std::vector<Token> &tokens, std::size_t &pos, std::size_t to, int depth)
{
    Nodes out;
    while (pos < to) {
        const Token &t = tokens[pos];
        const bool group = t.isOperator(u"(");
        if (group || t.isWord(u"CASE")) {
            // The recursion follows the nesting of the input, here and later in render, so the
            // limit bounds the stack it takes.
            if (depth >= kMaxNesting)
                throw platform::DatabaseError(
                    QStringLiteral("Comando com mais de %1 níveis de parênteses ou CASE aninhados").arg(kMaxNesting));
            ++pos;
            Node nested;
            nested.kind = group ? Node::Kind::Group : Node::Kind::Case;
            nested.children = buildLevel(tokens, pos, to, depth + 1);
            // False when the tokens run out or the other closer stands here. In "( a END" the
            // group stays open and END is left for the outer level.
            nested.closed = pos < to && (group ? tokens[pos].isOperator(u")") : tokens[pos].isWord(u"END"));
            if (nested.closed)
                ++pos;
            out.push_back(std::move(nested));
        } else if (t.isOperator(u")") && depth > 0) {
            return out;  // the caller consumes it
        } else if (t.isWord(u"END") && depth > 0) {
            return out;  // ends the enclosing CASE; the caller consumes it
        } else {
            // At depth 0 a stray ")" or END also lands here as a plain token, so pos moves on and
            // the loop ends.
            out.push_back(Node{Node::Kind::Token, t, {}, true, {}, false});
            ++pos;
        }
    }
    return out;
}

// Recurses through render for nested nodes. A node that was not closed is written without its
// closer, so unbalanced input stays unbalanced.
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

} // namespace

Nodes buildTree(const std::vector<Token> &tokens, std::size_t from, std::size_t to)
{
    std::size_t pos = from;
    return buildLevel(tokens, pos, to, 0);
}

QString render(const Nodes &nodes)
{
    QString out;
    const Node *previous = nullptr;
    for (const Node &n : nodes) {
        const QString piece = renderNode(n);
        // Skipped before previous is set, so an empty piece neither adds a blank nor parts a
        // function's name from its arguments.
        if (piece.isEmpty())
            continue;
        // No blank around '.', before ',' nor between a function's name and its arguments keeps
        // names and calls readable; elsewhere one blank separates tokens (SQLite needs it between words).
        const bool call = n.kind == Node::Kind::Group && previous
            && ((previous->kind == Node::Kind::Token && previous->token.kind == TokenKind::Identifier
                 && !isKeyword(*previous))
                || (previous->kind == Node::Kind::Text && previous->operand));
        // The tokens of "f ( a , b . c )" come out as "f(a, b.c)", while "x IN ( 1 )" gives "x IN
        // (1)", because IN is a keyword and not a function's name.
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('.')) && !out.endsWith(QLatin1Char('(')) && !call
            && !(n.kind == Node::Kind::Token && (n.token.isOperator(u".") || n.token.isOperator(u","))))
            out += QLatin1Char(' ');
        previous = &n;
        out += piece;
    }
    return out;
}

namespace {

const QSet<QString> &keywords()
{
    // Kept in upper case, the form isKeyword looks up. Adding a word changes several results at
    // once: it no longer counts as a value, as an alias or as a function's name before a
    // parenthesis.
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

} // namespace

// Only unquoted words qualify: a quoted "ORDER" has the kind QuotedName and stays an ordinary
// name.
bool isKeyword(const Node &n)
{
    return n.kind == Node::Kind::Token && n.token.kind == TokenKind::Identifier
        && keywords().contains(n.token.text.toUpper());
}

// Doubling an inner quote keeps it from ending the name: a"b becomes "a""b".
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

// Unquoted names fold to upper case as in Oracle, quoted ones keep their case. It reads the token
// without checking the node's kind, so pass name tokens only.
QString namePart(const Node &n)
{
    return n.token.kind == TokenKind::QuotedName ? platform::db::unquote(n.token) : n.token.text.toUpper();
}

bool isNameToken(const Node &n)
{
    return n.isToken(TokenKind::Identifier) || n.isToken(TokenKind::QuotedName);
}

// Counts nodes, dots included: "s.t.*" gives 5 and a single name 1. nodes[i] itself is not
// checked, so the caller must test it; a dot with no name after it stays outside the chain.
std::size_t chainLength(const Nodes &nodes, std::size_t i)
{
    std::size_t j = i + 1;
    while (j + 1 < nodes.size() && nodes[j].isOp(u".")
           && (isNameToken(nodes[j + 1]) || nodes[j + 1].isOp(u"*")))
        j += 2;
    return j - i;
}

// Steps by two to skip the dots, so length must come from chainLength. s."Tab".* gives S.Tab.*
QString dottedName(const Nodes &nodes, std::size_t i, std::size_t length)
{
    QStringList parts;
    for (std::size_t k = i; k < i + length; k += 2)
        parts << (nodes[k].isOp(u"*") ? QStringLiteral("*") : namePart(nodes[k]));
    return parts.join(QLatin1Char('.'));
}

// Commas of nested calls sit inside child groups and do not split. "a," gives two arguments, the
// second empty.
std::vector<Nodes> splitArguments(const Nodes &children)
{
    std::vector<Nodes> args(1);
    for (const Node &n : children) {
        if (n.isOp(u","))
            args.emplace_back();
        else
            args.back().push_back(n);
    }
    // The list starts with one empty entry to collect into; if it is still the only one and empty,
    // the call had no arguments.
    if (args.size() == 1 && args[0].empty())
        args.clear();
    return args;
}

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
        // NULL is a value whatever the keyword list holds.
        case TokenKind::Identifier: return n.token.isWord(u"NULL") || !isKeyword(n);
        default: return false;
        }
    }
    return false;
}

// With IS as nullSafeEquals, DECODE(x, 1, 'a', 'c') becomes CASE WHEN (x) IS (1) THEN ('a') ELSE
// ('c') END. The comparison has to be null-safe because DECODE treats two nulls as equal. The
// subject's text is repeated in each WHEN, and the parentheses keep operators inside an argument
// from binding to the text around it.
QString decodeToCase(const Nodes &arguments, const QString &nullSafeEquals)
{
    const std::vector<Nodes> args = splitArguments(arguments);
    if (args.size() < 3)
        throw platform::DatabaseError(QStringLiteral("ORA-00938: not enough arguments for function"), 938);
    const QString subject = QLatin1Char('(') + render(args[0]) + QLatin1Char(')');
    QString out = QStringLiteral("CASE");
    std::size_t i = 1;
    // Takes search and result in pairs. With six arguments i goes 1, 3, 5, and the unpaired sixth
    // becomes the ELSE; without one, CASE yields null.
    for (; i + 1 < args.size(); i += 2) {
        out += QStringLiteral(" WHEN ") + subject + QLatin1Char(' ') + nullSafeEquals + QStringLiteral(" (") + render(args[i])
            + QStringLiteral(") THEN (") + render(args[i + 1]) + QLatin1Char(')');
    }
    if (i < args.size())
        out += QStringLiteral(" ELSE (") + render(args[i]) + QLatin1Char(')');
    return out + QStringLiteral(" END");
}

// A comma counts wherever it stands, in a select list too, so the caller must know that it is
// inside a FROM list.
bool previousIsFromListStart(const Nodes &out)
{
    if (out.empty())
        return false;
    const Node &p = out.back();
    return p.isWord(u"FROM") || p.isWord(u"JOIN") || p.isOp(u",");
}

namespace {

bool isArithmetic(const Node &n)
{
    return n.isOp(u"||") || n.isOp(u"+") || n.isOp(u"-") || n.isOp(u"*") || n.isOp(u"/");
}

// One operand starting at nodes[i]: signs, a value, and a window clause after a call.
bool readOperand(const Nodes &nodes, std::size_t &i, Operand &operand)
{
    // Works on a copy of i, which moves on success only, so a failed attempt consumes nothing.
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
    // Signs are kept outside span, so -5 still counts as a number literal, while a call such as
    // ABS(5) does not.
    operand.numberLiteral = span.size() == 1 && span[0].isToken(TokenKind::Number);
    i = j;
    return true;
}

} // namespace

// Replaces a run of arithmetic and || with one Text node whose SQL combine writes. A result of
// combine becomes an operand of the next call, so its text must hold together there. Groups are
// not entered. A dotted name must arrive as a single node; as separate tokens, only its last part
// would join the run.
Nodes rewriteOperators(const Nodes &nodes, const Combine &combine)
{
    Nodes out;
    std::size_t i = 0;
    while (i < nodes.size()) {
        // A run may begin at the start or after something that is no value, such as a keyword or
        // comma. After a value a + or - is binary, and reading it as a sign would split the
        // expression.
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
            // An operator with no operand behind it ends the run; it stays in the input and is
            // copied as it is on a later pass of the outer loop.
            if (!readOperand(nodes, k, next))
                break;
            ops << nodes[j].token.text;
            operands.push_back(next);
            j = k;
        }
        if (ops.isEmpty()) {
            // A lone operand keeps its nodes instead of becoming text, so its structure is still
            // there for other rewrites.
            for (; i < j; ++i)
                out.push_back(nodes[i]);
            continue;
        }
        // operands has one entry more than ops, and operands[k + 1] is the right side of ops[k].
        // For "a + b * 2 || c" the product folds into the last term at once, leaving the terms a,
        // b * 2 and c with the operators + and ||.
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
        // Folding from the left makes "a - b - c" mean (a - b) - c. The || operator ranks with +
        // and - here, as in Oracle.
        Operand result = terms[0];
        for (qsizetype k = 0; k < termOps.size(); ++k)
            result = combine(result, termOps[k], terms[std::size_t(k + 1)]);
        out.push_back(textNode(result.text));
        i = j;
    }
    return out;
}

namespace {

// Oracle names an expression without alias after its text, blanks removed and unquoted words in
// upper case: "count( x ) + 1" gives COUNT(X)+1. String literals keep their case. A Text node adds
// its SQL as it stands, so the name matches what was written only if aliases are set before the
// operators are rewritten.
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

bool needsAlias(const Nodes &item, const std::function<bool(const QString &dotted)> &isRoutine)
{
    if (item.empty())
        return false;
    const Node &last = item.back();
    if (item.size() >= 2) {
        const Node &before = item[item.size() - 2];
        if (before.isWord(u"AS"))
            return false;
        // Finds an alias written without AS: in "a + b total" a name follows an operand. In "a +
        // b" the node before b is an operator, so the expression still needs a name.
        const bool lastIsName = last.isToken(TokenKind::QuotedName) || (last.isToken(TokenKind::Identifier) && !isKeyword(last));
        if (lastIsName && (isOperand(before) || before.kind == Node::Kind::Group) && !before.isOp(u"."))
            return false;  // "expression alias"
    }
    // A plain column (t.col, t.*, *) keeps its column name, unless it is a pseudo-column or routine.
    if (chainLength(item, 0) == item.size() && isNameToken(item[0])) {
        const QString dotted = dottedName(item, 0, item.size());
        return dotted == QLatin1String("SYSDATE") || isRoutine(dotted);
    }
    // A lone * stands for a list of columns and cannot carry an alias.
    return !(item.size() == 1 && item[0].isOp(u"*"));
}

} // namespace

// Gives unnamed expressions the column name Oracle would report: SELECT a, b+1 FROM t becomes
// SELECT a, b+1 AS "B+1" FROM t. After FROM it looks for a further SELECT on the same level, as in
// a UNION; subqueries are child nodes and stay as they are.
Nodes aliasSelectItems(const Nodes &nodes, const std::function<bool(const QString &dotted)> &isRoutine)
{
    Nodes out;
    bool inList = false;
    Nodes item;
    auto flush = [&] {
        // Both the test and the name read item, so they come before the loop that moves its nodes
        // out.
        const bool alias = needsAlias(item, isRoutine);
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
                // These words belong to SELECT itself; left in the first item they would become
                // part of its column name.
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
    // A SELECT without FROM ends with the nodes, so its last item is still waiting here.
    if (inList)
        flush();
    return out;
}

// Expects the inside of a type's parentheses: the 20 CHAR of VARCHAR2(20 CHAR) becomes 20.
void dropLengthSemantics(Nodes &children)
{
    if (children.size() == 2 && children[0].isToken(TokenKind::Number)
        && (children[1].isWord(u"CHAR") || children[1].isWord(u"BYTE")))
        children.pop_back();
}


// Oracle accepts "DELETE t WHERE ..."; the missing word goes in right after DELETE, which must be
// the first node.
void addOptionalFrom(Nodes &nodes)
{
    if (nodes.size() >= 2 && nodes[0].isWord(u"DELETE") && !nodes[1].isWord(u"FROM"))
        nodes.insert(nodes.begin() + 1, tokenNode(TokenKind::Identifier, QStringLiteral("FROM")));
}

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


// True when the whole range is a name, dotted or not, with at most one argument list: pkg.proc and
// pkg.proc(f(1), 2) pass, f(1) + 2 does not. A lone word such as COMMIT passes too, so the caller
// must sort those out itself.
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
    // Depth returns to 0 at the parenthesis that closes the argument list, and that must be the
    // last token. A list left open runs out of the loop and gives false.
    int depth = 0;
    for (; i < to; ++i) {
        if (t[i].isOperator(u"("))
            ++depth;
        else if (t[i].isOperator(u")") && --depth == 0)
            return i + 1 == to;
    }
    return false;
}

// Expects a range that isCallStatement accepted. arguments receives the index of the opening
// parenthesis, or "to" when there is no list; names fold as in namePart.
QString callName(const std::vector<Token> &t, std::size_t from, std::size_t to, std::size_t &arguments)
{
    QStringList parts;
    std::size_t i = from;
    for (; i < to && !t[i].isOperator(u"("); ++i) {
        if (!t[i].isOperator(u"."))
            parts << (t[i].kind == TokenKind::QuotedName ? platform::db::unquote(t[i]) : t[i].text.toUpper());
    }
    arguments = i;
    return parts.join(QLatin1Char('.'));
}

// Returns half-open token ranges without the semicolons. The first token is taken as the block's
// opening word and skipped unread. BEGIN a; b(1); END gives [1, 2) and [3, 7).
std::vector<std::pair<std::size_t, std::size_t>> blockStatements(const std::vector<Token> &t)
{
    std::size_t end = t.size();
    if (end > 1 && t[end - 1].kind == TokenKind::Identifier && !t[end - 1].isWord(u"END") && t[end - 2].isWord(u"END"))
        --end;  // END label
    if (end == 0 || !t[end - 1].isWord(u"END"))
        throw platform::DatabaseError(QStringLiteral("PLS-00103: Encountered the end of the block without END"));
    --end;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t start = 1;
    int depth = 0;
    auto flush = [&](std::size_t stop) {
        std::size_t a = start;
        // Dropping inner BEGIN words lets the statements of a nested block join the same flat
        // list; its END, with or without a label, is filtered out below.
        while (a < stop && t[a].isWord(u"BEGIN"))
            ++a;
        const std::size_t b = stop;
        const bool single = b == a + 1;
        // The length tests come before t[a] is read, since for an empty range that token lies
        // outside the statement.
        const bool nestedEnd = (single || (b == a + 2 && t[a + 1].kind == TokenKind::Identifier)) && t[a].isWord(u"END");
        // A NULL statement does nothing, and a bare COMMIT is left out as well, so the caller gets
        // no range for either.
        if (a < b && !nestedEnd && !(single && (t[a].isWord(u"NULL") || t[a].isWord(u"COMMIT"))))
            ranges.emplace_back(a, b);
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
    // Catches a last statement without a semicolon; when it had one, the range is empty and adds
    // nothing.
    flush(end);
    return ranges;
}

namespace {

// Quoted values keep their case, bare words fold to upper case.
QString settingValue(const Token &t)
{
    return t.kind == TokenKind::String || t.kind == TokenKind::QuotedName ? platform::db::unquote(t) : t.text.toUpper();
}

} // namespace

// Recognises SET ROLE and ALTER SESSION SET by their leading words; other statements get the
// command back as it was constructed.
SessionCommand sessionCommand(const std::vector<Token> &t)
{
    SessionCommand out;
    const std::size_t n = t.size();
    if (n >= 2 && t[0].isWord(u"SET") && t[1].isWord(u"ROLE")) {
        out.kind = SessionCommand::Kind::SetRole;
        // SET ROLE NONE leaves the role empty.
        if (n >= 3 && !t[2].isWord(u"NONE"))
            out.role = settingValue(t[2]);
        // Accepted are three tokens, or six with IDENTIFIED BY and a password; other lengths
        // raise. Unlike the role, an unquoted password keeps the case it was written in.
        if (n == 6 && t[3].isWord(u"IDENTIFIED") && t[4].isWord(u"BY"))
            out.password = t[5].kind == TokenKind::QuotedName ? platform::db::unquote(t[5]) : t[5].text;
        else if (n != 3)
            throw platform::DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended"));
    } else if (n >= 3 && t[0].isWord(u"ALTER") && t[1].isWord(u"SESSION") && t[2].isWord(u"SET")) {
        out.kind = SessionCommand::Kind::AlterSession;
        // Settings come as triples of name, "=" and value with no comma between them: "a = 1 b =
        // 2" is read at i = 3 and i = 6 and gives (A, 1) and (B, 2).
        for (std::size_t i = 3; i + 2 < n; i += 3) {
            if (!t[i + 1].isOperator(u"="))
                throw platform::DatabaseError(QStringLiteral("ORA-00922: missing or invalid option"));
            out.settings.emplace_back(t[i].text.toUpper(), settingValue(t[i + 2]));
        }
    }
    return out;
}

} // namespace platform::db::dialect
