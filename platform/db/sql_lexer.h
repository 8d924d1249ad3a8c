#pragma once
// A lexer for statements of the Oracle dialect: literals, quoted names, comments, bind
// parameters and operators. Used to find a statement's parameters (never inside a literal or a
// comment) and by the engine's dialect adapter. Never fails: any character it does not know is a
// one-character operator, and an unterminated literal or comment runs to the end of the text.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

enum class TokenKind {
    Space,       // blanks and line breaks
    Comment,     // -- to end of line, or /* ... */
    Identifier,  // unquoted name or keyword: letters, digits, '_', '$', '#'
    QuotedName,  // "..." ("" inside stands for ")
    String,      // '...' ('' inside stands for ')
    Number,      // 12, 12.5, .5, 1e3
    Parameter,   // :name or :1
    Operator,    // everything else: ( ) , ; . || <= >= <> != := :: and single characters
};

struct Token {
    TokenKind kind;
    QString text;  // exactly as written

    bool is(TokenKind k) const { return kind == k; }
    bool isOperator(QStringView op) const { return kind == TokenKind::Operator && text == op; }
    // An unquoted name equal to `word` without regard to case (for keywords).
    bool isWord(QStringView word) const
    {
        return kind == TokenKind::Identifier && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isTrivia() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
};

std::vector<Token> tokenize(const QString &sql);

// The parameter names of a statement without their colon, each once (the first spelling wins when
// a name recurs in another letter case), in order of first occurrence.
QStringList parameterNames(const QString &sql);

// The content of a '...' literal or a "..." name, with its doubled quotes undone.
QString unquote(const Token &token);

} // namespace platform::db
