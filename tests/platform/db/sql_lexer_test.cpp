// Parameters are found only where they are parameters.
#include "platform/db/sql_lexer.h"

#include <gtest/gtest.h>

using platform::db::parameterNames;

namespace {

TEST(SqlLexer, ParametersOutsideLiteralsAndCommentsOnlyEachNameOnce)
{
    // Names are compared without regard to case and keep the first spelling and order met, so :x,
    // :y and :X give x, then y. A double colon, an assignment and a colon inside quotes, even
    // quotes left open, yield no name.
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"select * from t where a = :Empresa and b = :empresa or c = :EMPRESA", {"Empresa"}},
        {"select :1, :2, :1 from dual", {"1", "2"}},
        {"select ':x', '10:30', 'it''s :y' from dual where a = :z", {"z"}},
        {"select \":q\" from dual -- :comment\n/* :block */ where a=:a", {"a"}},
        {"select a::text, b := c from dual", {}},
        {"select 'unterminated :x", {}},
        {"begin p(:x); q(:y, :X); end;", {"x", "y"}},
        {"select :_a, :a$1 from dual", {"_a", "a$1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parameterNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

} // namespace
