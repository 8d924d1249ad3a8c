// Whatever text arrives, the adapter and the engine answer with a result or a DatabaseError.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/dialect_adapter.h"
#include "platform/sqlite/script.h"
#include "platform/sqlite/server_routines.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Many pieces are deliberately incomplete, such as lone quotes, comment openers and brackets, so
// that random joins leave literals, comments and blocks unclosed.
const char *const kPieces[] = {
    "select", "from", "where", "dual", "begin", "end", ";", "(", ")", ",", ".", "||", "+", "-", "*", "/",
    "'", "''", "'x'", "\"", "\"Q\"", ":", ":p", "::", ":=", "case", "when", "then", "else", "decode",
    "nvl", "order", "by", "desc", "over", "quarv", "quarv.t", "quarv.pkg_lixo.f", "date", "'2024-01-01'",
    "set", "role", "identified", "alter", "session", "delete", "--", "/*", "*/", "\n/\n", "null", "1",
    ".5", "1e", "sysdate", "substr", "to_char", "é", "\\", "%", "minus", "create", "or", "replace", "view",
};

TEST(Garbage, RandomTextNeverCrashesTheAdapterOrTheEngine)
{
    // The count of -1 accepts any number of arguments, so a random call to this routine can really
    // run; with none it returns null.
    platform::sqlite::registerFunction(QStringLiteral("QUARV.PKG_LIXO.F"), -1,
                                       [](platform::sqlite::ServerSession &, const platform::sqlite::Arguments &a) {
                                           return a.empty() ? platform::Variant() : a[0];
                                       });
    auto db = platform::db::openConnection(QStringLiteral(":memory:"));
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20240205);
    const int pieceCount = int(std::size(kPieces));
    for (int round = 0; round < 3000; ++round) {
        QString sql;
        // The upper bound is exclusive, giving 1 to 13 pieces.
        const int length = int(random.bounded(1, 14));
        for (int i = 0; i < length; ++i) {
            // About one piece in eight is a single random character from U+0001 to U+2FFF, which
            // leaves out the null character.
            if (random.bounded(8) == 0)
                sql += QChar(char16_t(random.bounded(1, 0x3000)));
            else
                sql += QLatin1String(kPieces[random.bounded(pieceCount)]) + QLatin1Char(' ');
        }
        // Starting every third text with select gets more of them beyond the first word.
        if (round % 3 == 0)
            sql.prepend(QStringLiteral("select "));
        try {
            // When the translation throws, the run is skipped. Only DatabaseError is accepted
            // here; another exception type escapes and fails the test.
            platform::sqlite::translateUncached(sql);
            db->run(sql, {{"p", platform::Variant(1)}});
        } catch (const platform::DatabaseError &) {
        }
        try {
            // Splitting has a stricter rule than running: it may not throw at all, not even a
            // DatabaseError.
            platform::sqlite::splitScript(sql);
        } catch (...) {
            ADD_FAILURE() << "splitScript threw for " << sql.toStdString();
        }
    }
    EXPECT_EQ(db->run(QStringLiteral("select 1 from dual"), {}).rows.size(), 1u);  // still usable
    platform::sqlite::unregisterRoutine(QStringLiteral("QUARV.PKG_LIXO.F"));
}

} // namespace
