#pragma once
// What both engines' Oracle-dialect adapters share: a statement as a tree of tokens (parentheses
// and CASE ... END nested), its rendering, Oracle's names and column names, arithmetic runs with
// Oracle's precedence, and the statements that are not SQL (anonymous blocks, calls, SET ROLE,
// ALTER SESSION). Each engine supplies the rewrites that differ.
#include "platform/db/sql_lexer.h"

#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace platform::db::dialect {

// ---- The statement as a tree ------------------------------------------------------------------
// Tokens without blanks and comments; parentheses and CASE ... END become nested nodes, so every
// rule works on one level at a time. Rules replace spans by Text nodes holding finished text.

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

Node textNode(const QString &text, bool operand = true);
Node tokenNode(TokenKind kind, const QString &text);

// The tree of tokens[from, to); a ')' without its '(' stays a token for the engine to refuse.
// Parentheses and CASE nested deeper than kMaxNesting raise DatabaseError: every rule walks the
// tree recursively, so the limit keeps the stack bounded and the work linear in the text.
constexpr int kMaxNesting = 500;
Nodes buildTree(const std::vector<Token> &tokens, std::size_t from, std::size_t to);
QString render(const Nodes &nodes);

// ---- Words and names ---------------------------------------------------------------------------

// Words that never stand for a value: a '+' or '-' after one is a sign, one after an expression is
// not an alias.
bool isKeyword(const Node &n);
bool isOperand(const Node &n);
QString quoteName(const QString &name);
QString quoteLiteral(const QString &text);
// One part of a dotted name as Oracle reads it: unquoted upper case, quoted as written.
QString namePart(const Node &n);
bool isNameToken(const Node &n);
// The length of the dotted name starting at nodes[i] (parts and dots, possibly ending in ".*").
std::size_t chainLength(const Nodes &nodes, std::size_t i);
// The dotted name of nodes[i, i + length) as Oracle reads it ("QUARV.PKG_QUARV.GET_EMPRESA").
QString dottedName(const Nodes &nodes, std::size_t i, std::size_t length);
// The arguments of a call: its group's children split at top-level commas.
std::vector<Nodes> splitArguments(const Nodes &children);

// ---- Rules both engines apply ------------------------------------------------------------------

// DECODE(e, s1, r1, ..., d) as CASE: first match wins and NULL matches NULL; `nullSafeEquals` is
// the engine's operator for that ("IS", "IS NOT DISTINCT FROM").
QString decodeToCase(const Nodes &arguments, const QString &nullSafeEquals);
// Whether a table name may follow what `out` ends with (FROM, JOIN or a comma).
bool previousIsFromListStart(const Nodes &out);

// Arithmetic and concatenation runs: Oracle's precedence (* and / above + - ||, left to right);
// `combine` writes one operation of the engine.
struct Operand {
    QString text;
    bool numberLiteral = false;
    bool concat = false;  // a concatenation whose arguments can take more
    QStringList concatParts;
};
using Combine = std::function<Operand(const Operand &left, const QString &op, const Operand &right)>;
Nodes rewriteOperators(const Nodes &nodes, const Combine &combine);

// Oracle names an unaliased expression column after its text (upper case, no blanks); the engine
// would name it after the rewritten text. Gives such columns their Oracle name as a quoted alias,
// as well as pseudo-columns and routines named without arguments (`isRoutine` tells them apart).
Nodes aliasSelectItems(const Nodes &nodes, const std::function<bool(const QString &dotted)> &isRoutine);
// VARCHAR2(40 CHAR) and VARCHAR2(40 BYTE): the engines take only the number.
void dropLengthSemantics(Nodes &children);
// DELETE schema.table WHERE ...: Oracle's FROM is optional.
void addOptionalFrom(Nodes &nodes);

// ---- Statements --------------------------------------------------------------------------------

// The tokens without blanks and comments, and without a trailing ';' or script '/'.
std::vector<Token> significantTokens(const QString &sql);

// A statement that is only a (dotted) name with an optional argument list: a call.
bool isCallStatement(const std::vector<Token> &t, std::size_t from, std::size_t to);
// The dotted name of such a call; `arguments` gets the position of its '(' (or `to`).
QString callName(const std::vector<Token> &t, std::size_t from, std::size_t to, std::size_t &arguments);

// BEGIN s1; s2; ... END [label]: the statements' token ranges, split at ';' outside parentheses;
// a nested BEGIN ... END runs in line; NULL; and COMMIT; do nothing (the caller owns the
// transaction). Raises DatabaseError without the final END.
std::vector<std::pair<std::size_t, std::size_t>> blockStatements(const std::vector<Token> &t);

// SET ROLE role [IDENTIFIED BY password] / SET ROLE NONE, and ALTER SESSION SET name = value ...
struct SessionCommand {
    enum class Kind { None, SetRole, AlterSession };
    Kind kind = Kind::None;
    QString role;  // empty for NONE
    QString password;
    std::vector<std::pair<QString, QString>> settings;  // upper-case name, value
};
// Kind::None for any other statement; raises DatabaseError for a malformed one.
SessionCommand sessionCommand(const std::vector<Token> &t);

} // namespace platform::db::dialect
