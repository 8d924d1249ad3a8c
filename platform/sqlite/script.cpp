/*
 * Splits a script into statements and runs them one by one, through a Connection or directly on a
 * SQLite handle. The splitter works on tokens, so it can tell a semicolon that ends a statement
 * from one inside a block. Running stops at the first error, which is raised again with the
 * statement's position.
 */
#include "platform/sqlite/script.h"

#include "platform/core/errors.h"
#include "platform/db/sql_lexer.h"
#include "platform/sqlite/connection_state.h"

namespace platform::sqlite {

using platform::db::Token;
using platform::db::TokenKind;

namespace {

// True when the statement gathered so far runs to an END of its own: an anonymous block, or
// a CREATE TRIGGER whose body is one.
bool runsToEnd(const std::vector<const Token *> &words)
{
    if (words.empty())
        return false;
    if (words[0]->isWord(u"BEGIN") || words[0]->isWord(u"DECLARE"))
        return true;
    if (!words[0]->isWord(u"CREATE"))
        return false;
    // Looks only at the four tokens after CREATE: enough for CREATE OR REPLACE TRIGGER, without
    // searching a whole table definition.
    for (std::size_t i = 1; i < words.size() && i < 5; ++i) {
        if (words[i]->isWord(u"TRIGGER") || words[i]->isWord(u"PROCEDURE") || words[i]->isWord(u"FUNCTION")
            || words[i]->isWord(u"PACKAGE"))
            return true;
    }
    return false;
}

bool nextWordIs(const std::vector<Token> &tokens, std::size_t i, QStringView word)
{
    for (std::size_t k = i + 1; k < tokens.size(); ++k) {
        if (!tokens[k].isTrivia())
            return tokens[k].isWord(word);
    }
    return false;
}

// "...END;" or "...END label;" (words ends with the ';').
bool endsWithEnd(const std::vector<const Token *> &words)
{
    const std::size_t n = words.size();
    return (n >= 2 && words[n - 2]->isWord(u"END"))
        || (n >= 3 && words[n - 3]->isWord(u"END") && words[n - 2]->kind == TokenKind::Identifier);
}

} // namespace

// A plain statement loses its semicolon, a block keeps it. In "BEGIN NULL; END;" the first
// semicolon comes at depth 1 and is kept; END brings the depth to 0 and the second one finishes
// the block.
QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    std::vector<const Token *> words;  // significant tokens of the current statement
    int depth = 0;                     // BEGIN / CASE nesting inside a block
    const std::vector<Token> tokens = platform::db::tokenize(script);
    auto finish = [&] {
        const QString s = current.trimmed();
        if (!words.empty() && !s.isEmpty())  // comments alone make no statement
            statements << s;
        current.clear();
        words.clear();
        depth = 0;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // A line holding only '/' ends the statement (and is not part of it).
        if (t.isOperator(u"/")) {
            const bool lineStart = i == 0 || (tokens[i - 1].kind == TokenKind::Space && tokens[i - 1].text.contains(QLatin1Char('\n')));
            const bool lineEnd = i + 1 == tokens.size()
                || (tokens[i + 1].kind == TokenKind::Space && tokens[i + 1].text.contains(QLatin1Char('\n')));
            if (lineStart && lineEnd) {
                finish();
                continue;
            }
        }
        if (!t.isTrivia())
            words.push_back(&t);
        // Asked again at every token, because a CREATE turns into a block only when TRIGGER or a
        // similar word arrives.
        if (runsToEnd(words)) {
            current += t.text;
            // CASE counts because it has an END of its own; END IF and END LOOP do not, as their
            // openings were never counted.
            if (t.isWord(u"BEGIN") || t.isWord(u"CASE"))
                ++depth;
            else if (t.isWord(u"END") && !nextWordIs(tokens, i, u"IF") && !nextWordIs(tokens, i, u"LOOP"))
                --depth;
            // Depth alone is not enough: declarations after DECLARE end in semicolons at depth 0.
            if (t.isOperator(u";") && depth <= 0 && endsWithEnd(words))
                finish();
            continue;
        }
        if (t.isOperator(u";")) {
            finish();
            continue;
        }
        current += t.text;
    }
    // The last statement needs no terminator.
    finish();
    return statements;
}

void runScript(platform::db::Connection &connection, const QString &script)
{
    // The whole script is split before anything runs. Statements that ran before a failure are not
    // undone here.
    const QStringList statements = splitScript(script);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        try {
            connection.run(statements[i], {});
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("Statement %1 of the script: %2").arg(i + 1).arg(e.message()), e.code());
        }
    }
}

void runScript(sqlite3 *db, const QString &script)
{
    // Comes first because it supplies the state that the statements run on.
    ConnectionState &state = installEngine(db);
    const QStringList statements = splitScript(script);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        try {
            state.run(statements[i]);
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("Statement %1 of the script: %2").arg(i + 1).arg(e.message()), e.code());
        }
    }
}

} // namespace platform::sqlite
