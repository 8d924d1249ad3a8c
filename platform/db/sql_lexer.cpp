/*
 * Cuts statement text into tokens whose texts, joined in order, give back the input exactly.
 * tokenize picks a kind from the current character and the one after it, finds the token's end by
 * a short scan or a helper, and moves on from there. parameterNames and unquote build on these
 * tokens, so a colon inside a literal or comment is never taken for a parameter.
 */
#include "platform/db/sql_lexer.h"

namespace platform::db {
namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The end of a quoted item starting at `from` (on the opening quote); a doubled quote is part of it.
qsizetype quotedEnd(const QString &s, qsizetype from, QChar quote)
{
    qsizetype i = from + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // Skips both quotes of a pair, so for 'a''b' at position 0 the result is 6, past the
            // last quote, not 3.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

qsizetype numberEnd(const QString &s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // A point followed by a second point is not taken, so in 1..n the number ends after the 1.
    if (i < s.size() && s[i] == QLatin1Char('.') && !(i + 1 < s.size() && s[i + 1] == QLatin1Char('.'))) {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
    }
    // Looks ahead with j and moves i only once a digit is found: 1e3 is one number, while 1em
    // gives the number 1 and the name em.
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    const QString &s = sql;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Takes the slice from i, so i must still stand on the token's first character; the scans
    // below therefore run on their own j.
    auto push = [&](TokenKind kind, qsizetype end) {
        tokens.push_back(Token{kind, s.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && s[j].isSpace())
                ++j;
            push(TokenKind::Space, j);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            // The line break stays out of the comment and becomes part of the next Space token.
            push(TokenKind::Comment, j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            push(TokenKind::Comment, j < 0 ? n : j + 2);
        } else if (c == QLatin1Char('\'')) {
            push(TokenKind::String, quotedEnd(s, i, c));
        } else if (c == QLatin1Char('"')) {
            push(TokenKind::QuotedName, quotedEnd(s, i, c));
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(s[j]))
                ++j;
            push(TokenKind::Identifier, j);
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(next))) {
            // A digit, or a point before a digit, ensures numberEnd moves forward.
            push(TokenKind::Number, numberEnd(s, i));
        } else if (c == QLatin1Char(':') && (isNamePart(next) && next != QLatin1Char('$') && next != QLatin1Char('#'))) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(s[j]))
                ++j;
            push(TokenKind::Parameter, j);
        } else {
            static const char *const pairs[] = {"||", "<=", ">=", "<>", "!=", ":=", "::", "=>", "^="};
            qsizetype len = 1;
            for (const char *p : pairs) {
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    len = 2;
                    break;
                }
            }
            push(TokenKind::Operator, i + len);
        }
    }
    return tokens;
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    for (const Token &t : tokenize(sql)) {
        if (t.kind != TokenKind::Parameter)
            continue;
        const QString name = t.text.mid(1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString unquote(const Token &token)
{
    if (token.kind != TokenKind::String && token.kind != TokenKind::QuotedName)
        return token.text;
    const QChar quote = token.text.isEmpty() ? QLatin1Char('\'') : token.text[0];
    QString inner = token.text.mid(1);
    // An unterminated literal may have no closing quote, so the last character goes only if it is
    // one.
    if (inner.endsWith(quote))
        inner.chop(1);
    // Runs after the outer quotes are gone, so 'it''s' becomes it's.
    return inner.replace(QString(2, quote), QString(quote));
}

} // namespace platform::db
