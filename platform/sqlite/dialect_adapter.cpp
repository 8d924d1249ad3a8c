/*
 * Turns one statement written in the Oracle dialect into SQL text, or session settings, for the
 * SQLite side to act on. The text is cut into tokens, its kind is decided, and each piece to be
 * run is built into a tree of nested levels, rewritten from the innermost level outwards and
 * rendered back to text. On a level, names are replaced first, then operators, computed defaults
 * and sort order, and each pass relies on the form the one before it left. Whether a name is a
 * routine call depends on the routine registry, so finished translations are cached together with
 * the registry's generation.
 */
#include "platform/sqlite/dialect_adapter.h"

#include "platform/core/errors.h"
#include "platform/db/dialect_tree.h"
#include "platform/db/translation_cache.h"
#include "platform/sqlite/routine_registry.h"
#include "platform/sqlite/schema_names.h"
#include "platform/sqlite/table_definition.h"

#include <QHash>
#include <QSet>

namespace platform::sqlite {

using platform::db::Token;
using platform::db::TokenKind;
using namespace platform::db::dialect;

namespace {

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
    // The look-up is exact and the keys are upper case, so the caller has to pass the name in
    // upper case. A function without an entry keeps its own name; NVL(A, B), for instance, becomes
    // COALESCE(A, B), while ABS(A) stays as it is.
    return names;
}


// Routines go through one dispatcher function that gets the routine's name as its first argument.
// The arguments are rendered as they stand, so their level must already be rewritten. A null args
// (name without parentheses) and an empty one both give just the name, so P and P() translate
// alike.
QString routineCall(const QString &name, const Nodes *args)
{
    QString out = QLatin1String(kCallFunction) + QLatin1Char('(') + quoteLiteral(name);
    if (args && !args->empty())
        out += QStringLiteral(", ") + render(*args);
    return out + QLatin1Char(')');
}

// ---- Rules on one level ------------------------------------------------------------------------


// Dotted names, routine calls, built-ins, literals and parameters.
Nodes rewriteNames(Nodes &nodes)
{
    // One pass from left to right: each branch appends its replacement to out and moves i past
    // what it consumed. Tests on what came before look at out, tests on what follows look at
    // nodes, where nothing to the right has been changed yet.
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
        // The length counts the dots as well: A.B.C is five nodes, with the parts at i, i + 2 and
        // i + 4. Hence the steps of two here and below, and last as the index of the final part.
        const std::size_t length = chainLength(nodes, i);
        QStringList parts;
        for (std::size_t k = i; k < i + length; k += 2)
            parts << (nodes[k].isOp(u"*") ? QStringLiteral("*") : namePart(nodes[k]));
        const bool call = i + length < nodes.size() && nodes[i + length].kind == Node::Kind::Group;
        const QString dotted = parts.join(QLatin1Char('.'));
        const std::size_t last = i + length - 1;

        const bool afterAs = !out.empty() && out.back().isWord(u"AS");
        // A registered routine wins over the built-ins below. After AS the same word is an alias
        // and must stay a name. With parentheses the group is already rendered into the text, so i
        // skips it too; otherwise the arguments would appear twice.
        if (!afterDot && !afterAs && n.token.kind == TokenKind::Identifier && findRoutine(dotted)) {
            out.push_back(textNode(routineCall(dotted, call ? &nodes[i + length].children : nullptr)));
            i = last + (call ? 1 : 0);
            continue;
        }
        // The special words count only when they stand alone and unquoted: T.SYSDATE or "SYSDATE"
        // is an ordinary name and falls through to the code at the end of the loop.
        if (length == 1 && n.token.kind == TokenKind::Identifier && !afterDot) {
            const QString upper = parts[0];
            // DECODE changes shape, not just its name, so its group is consumed here and replaced
            // by the finished text of a CASE.
            if (call && upper == QLatin1String("DECODE")) {
                out.push_back(textNode(decodeToCase(nodes[i + 1].children, QStringLiteral("IS"))));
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
            // DUAL becomes a one-row sub-query, and just where a FROM list expects a table. When a
            // name follows, as in FROM DUAL D, that name serves as the alias, and adding AS DUAL
            // as well would give the sub-query two.
            if (upper == QLatin1String("DUAL") && previousIsFromListStart(out)) {
                const bool aliased = i + 1 < nodes.size() && isNameToken(nodes[i + 1]) && !isKeyword(nodes[i + 1]);
                out.push_back(textNode(aliased ? QStringLiteral("(SELECT 'X' AS DUMMY)")
                                               : QStringLiteral("(SELECT 'X' AS DUMMY) AS DUAL"),
                                       false));
                continue;
            }
            // DATE '2024-01-05' becomes '2024-01-05 00:00:00'. The literal is consumed with the
            // word, and a DATE with no string after it, such as a column type, is left for the
            // general case.
            if (upper == QLatin1String("DATE") && i + 1 < nodes.size() && nodes[i + 1].isToken(TokenKind::String)) {
                // DATE 'YYYY-MM-DD': the storage form of that midnight.
                out.push_back(textNode(quoteLiteral(platform::db::unquote(nodes[i + 1].token) + QStringLiteral(" 00:00:00"))));
                ++i;
                continue;
            }
            // As the first word of a level it cannot join two queries, so there it stays a name.
            if (upper == QLatin1String("MINUS") && !out.empty()) {
                out.push_back(tokenNode(TokenKind::Identifier, QStringLiteral("EXCEPT")));
                continue;
            }
        }
        // A schema-qualified name becomes one SQLite name; the rest keep their parts.
        std::size_t k = i;
        QString text;
        // SQLite would read SCHEMA.TABLE as an attached database and a table, so both parts go
        // inside one pair of quotes. For S.T.C the text starts as "S.T" and k moves to C, giving
        // "S.T".C; for S.T alone k is already past the end and the loop below does nothing.
        if (!afterDot && length >= 3 && isKnownSchema(parts[0])) {
            text = quoteName(parts[0] + QLatin1Char('.') + parts[1]);
            k = i + 4;
        }
        for (; k < i + length; k += 2) {
            if (!text.isEmpty())
                text += QLatin1Char('.');
            // Quoted parts keep their exact spelling, the others go to upper case, as Oracle does
            // with unquoted names.
            const Node &part = nodes[k];
            if (part.isOp(u"*"))
                text += QLatin1Char('*');
            else if (part.token.kind == TokenKind::QuotedName)
                text += part.token.text;
            else
                text += part.token.text.toUpper();
        }
        Node name = textNode(text, !isKeyword(nodes[i]) || length > 1);
        // A lone keyword must stay a token: the later passes find ORDER, BY, DESC and DEFAULT by
        // testing for words.
        if (length == 1 && isKeyword(nodes[i]))
            name = tokenNode(TokenKind::Identifier, text);
        out.push_back(std::move(name));
        i = last;
    }
    return out;
}

// '||' skipping nulls, '+'/'-' aware of dates, '/' never truncating.
Operand combine(const Operand &left, const QString &op, const Operand &right)
{
    // Each result is wrapped in parentheses or a function call, so it can be put into a larger
    // expression without its grouping changing.
    Operand out;
    if (op == QLatin1String("||")) {
        // A chain is kept flat: for A || B || C the left side arrives with the parts A and B, and
        // the result is ORA_CONCAT(A, B, C) instead of one call nested in another.
        out.concat = true;
        out.concatParts = left.concat ? left.concatParts : QStringList{left.text};
        out.concatParts << right.text;
        out.text = QStringLiteral("ORA_CONCAT(") + out.concatParts.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (op == QLatin1String("*")) {
        out.text = QLatin1Char('(') + left.text + QStringLiteral(" * ") + right.text + QLatin1Char(')');
    } else if (op == QLatin1String("/")) {
        // SQLite divides two integers as integers, so 7 / 2 would give 3. Multiplying the left
        // side by 1.0 first makes it 3.5.
        out.text = QLatin1Char('(') + left.text + QStringLiteral(" * 1.0 / ") + right.text + QLatin1Char(')');
    } else if (left.numberLiteral && right.numberLiteral) {
        // Two number literals cannot involve a date, so plain arithmetic will do. In other cases a
        // side may hold a date, which is known only at run time, and the function has to decide.
        out.text = QLatin1Char('(') + left.text + QLatin1Char(' ') + op + QLatin1Char(' ') + right.text + QLatin1Char(')');
    } else {
        out.text = (op == QLatin1String("+") ? QStringLiteral("ORA_ADD(") : QStringLiteral("ORA_SUB(")) + left.text
            + QStringLiteral(", ") + right.text + QLatin1Char(')');
    }
    return out;
}

// opposite unless told.
bool endsOrderItems(const Node &n)
{
    // These words can follow the last sort item on the same level. ROWS, RANGE and GROUPS open the
    // frame of a window, as in OVER (ORDER BY A ROWS ...), where the NULLS clause has to come
    // before the frame.
    static const char16_t *const words[] = {u"LIMIT", u"OFFSET", u"FETCH", u"FOR", u"UNION", u"INTERSECT",
                                            u"EXCEPT", u"MINUS", u"ROWS", u"RANGE", u"GROUPS"};
    for (const char16_t *w : words) {
        if (n.isWord(w))
            return true;
    }
    return n.isOp(u";");
}

// Oracle puts nulls last in ascending order and first in descending order, while SQLite treats
// null as the smallest value and does the reverse. The order is therefore spelled out after each
// item: A gets NULLS LAST and A DESC gets NULLS FIRST.
void closeOrderItem(Nodes &out, std::size_t itemStart)
{
    if (out.size() <= itemStart)
        return;
    // This refers into out, so it may be read only before the first push_back, which can move the
    // nodes.
    const Node &last = out.back();
    // The statement already says NULLS FIRST or NULLS LAST, and a second clause would be a syntax
    // error. The size test keeps the look back within the current item.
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

// ORDER BY A, B DESC becomes ORDER BY A NULLS LAST, B DESC NULLS FIRST. Commas inside parentheses
// lie in a group's own children, so a function's arguments are not taken for sort items. Checking
// for ORDER before BY keeps GROUP BY and PARTITION BY out.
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
    // The list ran to the end of the level, so no comma or word has closed its last item.
    if (inOrder)
        closeOrderItem(out, itemStart);
    return out;
}
// DEFAULT SYSDATE and other computed defaults: SQLite takes an expression there only in parentheses.
void parenthesiseDefaults(Nodes &nodes)
{
    // Runs after the operators have been combined, so a computed default is one node by now and
    // SYSDATE is already a function call. Writing the bound as i + 1 also covers an empty level,
    // where size() - 1 would wrap around.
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
        nodes = aliasSelectItems(nodes, isRoutine);
    // Inner levels come first because rewriteNames renders the groups of routine calls and DECODE
    // into plain text, which no later pass can look into.
    for (Node &n : nodes) {
        if (n.kind == Node::Kind::Group || n.kind == Node::Kind::Case) {
            if (n.kind == Node::Kind::Group)
                dropLengthSemantics(n.children);
            n.children = rewriteLevel(std::move(n.children));
        }
    }
    // The order matters: combining operators fixes the operands as text, so the names in them must
    // be final, and the last two passes need whole expressions as single nodes.
    nodes = rewriteNames(nodes);
    nodes = rewriteOperators(nodes, combine);
    parenthesiseDefaults(nodes);
    return rewriteOrderBy(nodes);
}

// ---- Statements --------------------------------------------------------------------------------

QString rewriteStatement(const std::vector<Token> &tokens, std::size_t from, std::size_t to)
{
    // The range is half open: to is one past the last token. A statement starting with SELECT or
    // WITH gets its column names in rewriteLevel, so the step here is for the other kinds and no
    // level is aliased twice.
    Nodes nodes = buildTree(tokens, from, to);
    if (!nodes.empty() && !nodes[0].isWord(u"SELECT") && !nodes[0].isWord(u"WITH"))
        nodes = aliasSelectItems(nodes, isRoutine);  // INSERT ... SELECT, CREATE VIEW ... AS SELECT
    addOptionalFrom(nodes);
    return render(rewriteLevel(std::move(nodes)));
}

// P(1, 2) becomes a SELECT of the dispatcher with 'P', 1, 2 as arguments, since SQLite has no
// CALL. An unknown routine is refused here, before anything runs.
QString callStatement(const std::vector<Token> &t, std::size_t from, std::size_t to)
{
    std::size_t i = from;
    const QString name = callName(t, from, to, i);
    if (!findRoutine(name)) {
        // Oracle's own wording for a routine that does not exist.
        throw platform::DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    }
    QString args;
    // callName has moved i past the name. If tokens remain they are the argument list, and its
    // outer parentheses are cut off. P() leaves an empty range, so args stays empty and no comma
    // is added.
    if (i < to)
        args = rewriteStatement(t, i + 1, to - 1);
    return QStringLiteral("SELECT ") + QLatin1String(kCallFunction) + QLatin1Char('(') + quoteLiteral(name)
        + (args.isEmpty() ? QString() : QStringLiteral(", ") + args) + QLatin1Char(')');
}

void translateBlock(const std::vector<Token> &t, Translation &out)
{
    out.kind = Translation::Kind::Block;
    // Each pair is the half-open token range of one statement in the block; calls need no CALL
    // keyword here.
    for (const auto &[a, b] : blockStatements(t))
        out.statements << (isCallStatement(t, a, b) ? callStatement(t, a, b) : rewriteStatement(t, a, b));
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
    // Session commands are picked out before the general rewriting, because they change the
    // connection's state and have no SQL to run.
    const SessionCommand command = sessionCommand(t);
    if (command.kind != SessionCommand::Kind::None) {
        out.kind = command.kind == SessionCommand::Kind::SetRole ? Translation::Kind::SetRole
                                                                 : Translation::Kind::AlterSession;
        out.role = command.role;
        out.password = command.password;
        out.settings = command.settings;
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
        // Dropping OR REPLACE leaves CREATE VIEW name ..., with the name starting at index 2. The
        // minimum of five tokens above guarantees that a token is there.
        create.insert(create.end(), t.begin() + 3, t.end());
        // For CREATE VIEW S.V AS ... the dot at index 3 moves nameEnd to 5, so tokens 2 to 4 are
        // the name. The DROP passes through the same rewriting as the CREATE, so both end up with
        // the same quoted name.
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
    if (isCreateTable(t)) {
        // The triggers are worked out from the original tokens and added as finished SQL, without
        // rewriting. When there are some, the kind becomes Block, so the table is not left behind
        // if creating a trigger fails.
        const std::vector<Token> create = withoutRowidAliases(t);
        const QStringList triggers = scaleTriggers(t);
        out.kind = triggers.isEmpty() ? Translation::Kind::Statement : Translation::Kind::Block;
        out.statements << rewriteStatement(create, 0, create.size()) << triggers;
        return out;
    }
    out.kind = Translation::Kind::Statement;
    out.statements << rewriteStatement(t, 0, n);
    return out;
}

namespace {

using platform::db::TranslationCache;

// Built on first use and shared by the whole process, so a text translated for one connection
// serves the others too.
TranslationCache<Translation> &cache()
{
    static TranslationCache<Translation> c(translateUncached);
    return c;
}

} // namespace

// The same text can translate differently once a routine is registered, as a plain name may become
// a call. Passing the generation lets the cache tell such outdated entries apart.
std::shared_ptr<const Translation> translate(const QString &sql) { return cache().get(sql, routineGeneration()); }

void setTranslationCacheEnabled(bool enabled) { cache().setEnabled(enabled); }
void clearTranslationCache() { cache().clear(); }

} // namespace platform::sqlite
