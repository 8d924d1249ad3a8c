// The PostgreSQL adapter's text: what reaches the server for the constructs whose rewrite is not
// visible in a result (values bound instead of written, DDL types, the cache).
#include "platform/postgres/dialect_adapter.h"

#include <gtest/gtest.h>

namespace {

// Statement texts compare as std::string: failures then show the text.
std::string text(const QString &s) { return s.toStdString(); }

using platform::Variant;
using platform::postgres::translate;
using platform::postgres::translateUncached;
using platform::postgres::Translation;

// The cached call hands out a pointer, so equal pointers show that the second call did not
// translate again.
TEST(PostgresAdapter, RewritesEachDistinctTextOnce)
{
    const QString sql = QStringLiteral("select nvl(a, 0) from quarv.t where b = :b or c = :B or d = :c");
    const auto first = translate(sql);
    EXPECT_EQ(translate(sql).get(), first.get());
    ASSERT_EQ(first->statements.size(), 1u);
    // :b and :B are one parameter and share $1. The rewritten nvl gets an alias with the name
    // Oracle would give the column, which would otherwise be lost with the original text.
    EXPECT_EQ(text(first->statements[0].text), text(QStringLiteral("select coalesce(a, 0) AS \"NVL(A,0)\" from quarv.t where b = $1 or c = $1 or d = $2")));
    // The position in this list is the placeholder number: "B" is $1, "C" is $2.
    EXPECT_EQ(first->statements[0].parameters, (QStringList{"B", "C"}));
}

TEST(PostgresAdapter, RoleAndPasswordAreBoundNeverWritten)
{
    const Translation t = translateUncached(QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"s3 cr3t\""));
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(text(t.statements[0].text), text(QStringLiteral("SELECT quarv.set_role($1, $2)")));
    EXPECT_FALSE(t.statements[0].text.contains(QStringLiteral("cr3t")));
    // The translation supplies these values itself, under names starting with #. The quotes around
    // the password are syntax and are not part of the value.
    EXPECT_EQ(t.values, (platform::db::Bindings{{"#ROLE", Variant("QUARV_USER")}, {"#PASSWORD", Variant("s3 cr3t")}}));
    const Translation none = translateUncached(QStringLiteral("set role none"));
    // "none" binds two nulls.
    EXPECT_EQ(none.values, (platform::db::Bindings{{"#ROLE", Variant()}, {"#PASSWORD", Variant()}}));
    const Translation language = translateUncached(QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'"));
    EXPECT_EQ(text(language.statements.at(0).text), text(QStringLiteral("SELECT set_config('quarv.nls_date_language', $1, false)")));
}

TEST(PostgresAdapter, OracleTypesAndNamesInDdl)
{
    const Translation t = translateUncached(QStringLiteral(
        "CREATE TABLE quarv_ven.t (\"CODIGO\" NUMBER(5) NOT NULL, nome VARCHAR2(40 CHAR), valor NUMBER, "
        "qtd INTEGER, obs CLOB, data DATE DEFAULT SYSDATE)"));
    // An Oracle DATE carries a time, hence timestamp(0). The quoted "CODIGO" becomes lower case,
    // so that the unquoted codigo, which PostgreSQL folds to lower case, still finds it.
    EXPECT_EQ(text(t.statements.at(0).text), text(QStringLiteral("CREATE TABLE quarv_ven.t(\"codigo\" numeric (5) NOT NULL, nome varchar (40), valor numeric, "
                             "qtd numeric(38), obs text, data timestamp(0) DEFAULT LOCALTIMESTAMP(0))")));
    // PostgreSQL takes no parameters in DDL, so everything has to be in the text.
    EXPECT_TRUE(t.statements.at(0).parameters.isEmpty());
    const Translation index = translateUncached(QStringLiteral("CREATE INDEX quarv_ven.ix_t ON quarv_ven.t (trunc(data))"));
    // PostgreSQL allows no schema before the name of a new index; it goes into the schema of its
    // table.
    EXPECT_EQ(text(index.statements.at(0).text), text(QStringLiteral("CREATE INDEX ix_t ON quarv_ven.t(quarv_compat.trunc(data))")));
}

TEST(PostgresAdapter, CallsAndBlocks)
{
    const Translation call = translateUncached(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA(:a, 'x')"));
    EXPECT_EQ(call.kind, Translation::Kind::Statement);
    // PostgreSQL has no packages: package and routine become one function name joined by $, and a
    // bare call becomes a SELECT.
    EXPECT_EQ(text(call.statements.at(0).text), text(QStringLiteral("SELECT quarv_fis.pkg_inconsistencia_contabil$grava_inconsistencia($1, 'x')")));
    const Translation block = translateUncached(
        QStringLiteral("BEGIN QUARV.SET_NLS_PARAMETERS; QUARV.PKG_QUARV.SET_EMPRESA(:empresa); COMMIT; END;"));
    ASSERT_EQ(block.kind, Translation::Kind::Block);
    // Three statements go in and two come out, because the COMMIT inside the block is dropped. On
    // its own, as below, it is kept.
    ASSERT_EQ(block.statements.size(), 2u);
    EXPECT_EQ(text(block.statements[0].text), text(QStringLiteral("SELECT quarv.set_nls_parameters()")));
    EXPECT_EQ(text(block.statements[1].text), text(QStringLiteral("SELECT quarv.pkg_quarv$set_empresa($1)")));
    EXPECT_EQ(text(translateUncached(QStringLiteral("commit")).statements.at(0).text), text(QStringLiteral("commit")));
}

TEST(PostgresAdapter, TextInsideLiteralsAndCommentsIsLeftAlone)
{
    const Translation t = translateUncached(
        QStringLiteral("select 'a:b ''x'' 10:30 quarv.t' x, \"Mixed Case\".y -- :c quarv.t\nfrom dual"));
    // The colons and the quarv.t inside the literal stay as they are, while the trailing comment
    // goes, together with its :c. DUAL becomes a one-row subquery.
    EXPECT_EQ(text(t.statements.at(0).text), text(QStringLiteral("select 'a:b ''x'' 10:30 quarv.t' x, \"Mixed Case\".y from (SELECT 'X' AS dummy) AS dual")));
    EXPECT_TRUE(t.quotedNames.contains(QStringLiteral("Mixed Case")));
}

} // namespace
