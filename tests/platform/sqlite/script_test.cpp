// Scripts: statements split at ';' and '/' lines, blocks kept whole.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/script.h"

#include <gtest/gtest.h>

using platform::sqlite::splitScript;

namespace {

TEST(Script, SplitsAtSemicolonsAndSlashLinesKeepingBlocksAndLiterals)
{
    // Semicolons inside the literal, the comments and the block must not split. The slash in 10 /
    // 2 is not alone on its line, so it stays a division, and the end of the case expression must
    // not be taken for the end of a block. The trailing comment makes no statement of its own,
    // which leaves five parts.
    const QString script = QStringLiteral(
        "create table quarv.a (x varchar2(10)); -- one; comment\n"
        "insert into quarv.a values ('a;b');\n"
        "BEGIN\n  quarv.p(1);\n  DELETE quarv.a;\nEND;\n"
        "/\n"
        "select 10 / 2 from dual\n"
        "/\n"
        "select case when 1 = 1 then 'x' end from dual;\n"
        "/* trailing ; comment */");
    const QStringList parts = splitScript(script);
    ASSERT_EQ(parts.size(), 5) << parts.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("create table quarv.a (x varchar2(10))"));
    EXPECT_EQ(parts[1], QStringLiteral("-- one; comment\ninsert into quarv.a values ('a;b')"));
    EXPECT_TRUE(parts[2].startsWith(QLatin1String("BEGIN")));
    // A block keeps its final semicolon, while plain statements lose theirs.
    EXPECT_TRUE(parts[2].endsWith(QLatin1String("END;")));
    EXPECT_EQ(parts[3], QStringLiteral("select 10 / 2 from dual"));
    EXPECT_EQ(parts[4], QStringLiteral("select case when 1 = 1 then 'x' end from dual"));
}

TEST(Script, RunsInOrderAndNamesTheFailingStatement)
{
    auto db = platform::db::openConnection(QStringLiteral(":memory:"));
    platform::sqlite::runScript(*db, QStringLiteral(
        "CREATE TABLE quarv_fro.equipamento (codigo_equipamento NUMBER(10), numero_placa CHAR(8),\n"
        "  data DATE DEFAULT SYSDATE, situacao VARCHAR2(1 BYTE) DEFAULT 'A');\n"
        "CREATE INDEX quarv_fro.ix_equipamento_placa ON quarv_fro.equipamento (numero_placa);\n"
        "INSERT INTO quarv_fro.equipamento (codigo_equipamento, numero_placa) VALUES (1, 'ABC1234');\n"
        "CREATE OR REPLACE VIEW quarv_fro.v_equip AS SELECT codigo_equipamento codigo FROM quarv_fro.equipamento;\n"
        "CREATE OR REPLACE VIEW quarv_fro.v_equip AS SELECT codigo_equipamento + 1 codigo FROM quarv_fro.equipamento;\n"));
    // The stored code is 1 and only the second view adds 1, so reading 2 proves that the later
    // definition replaced the earlier one.
    EXPECT_EQ(db->run(QStringLiteral("select codigo from quarv_fro.v_equip"), {}).rows[0][0], platform::Variant(2));
    // The insert names neither of these columns, so both values come from the defaults; the date
    // must read back as a DateTime, not as text.
    const auto defaults = db->run(QStringLiteral("select data, situacao from quarv_fro.equipamento"), {});
    EXPECT_EQ(defaults.rows[0][0].type(), platform::Variant::Type::DateTime);
    EXPECT_EQ(defaults.rows[0][1], platform::Variant("A"));
    try {
        // The first statement succeeds, so the number in the message is the failing statement's
        // position counted from 1.
        platform::sqlite::runScript(*db, QStringLiteral("select 1 from dual;\nselect * from nada;\n"));
        FAIL() << "no error";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Statement 2 of the script:"))) << e.message().toStdString();
    }
}

} // namespace
