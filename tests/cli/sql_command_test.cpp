// `cargas sql` end to end: the built tool reading a script on standard input.
#include "erpdb/erpdb.h"
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

namespace {

using testing_support::runProcess;

// Line breaks between the parts of a statement are free, but those inside a literal are data and
// must reach the server unchanged. The tool prints them as the two characters \r or \n, so a row
// stays on one line and the expected text shows which break arrived.
TEST(SqlCommand, KeepsLineBreaksInsideLiteralsWhateverTheScriptsLineEnds)
{
    erpdb::registerServerObjects();
    const erpdb::TemporaryDatabase database;
    struct Case {
        const char *name;
        const char *script;
        const char *out;
    };
    // The last case checks the length as well: 'a', CR, LF and 'b' make 4, while a CR LF reduced
    // to LF would give 3. It also mixes '/' and ';' as statement ends.
    const Case cases[] = {
        {"CR LF in a literal", "select 'a\r\nb' v from dual\n/\n", "V\na\\r\\nb\n"},
        {"lone CR in a literal", "select 'a\rb' v from dual\n/\n", "V\na\\rb\n"},
        {"lone LF in a literal", "select 'a\nb' v from dual\n/\n", "V\na\\nb\n"},
        {"a '/' line in a literal", "select 'a\n/\nb' v from dual\n/\n", "V\na\\n/\\nb\n"},
        {"script with CR LF line ends",
         "select 'a\r\nb' v\r\n  from dual\r\n/\r\nselect length('a\r\nb') n from dual\r\n/\r\n"
         "select 'c' w from dual;\r\n",
         "V\na\\r\\nb\nN\n4\nW\nc\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProcess(QStringLiteral(CARGAS_CLI), {"sql", "--db", database.path()}, c.script);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.out);
    }
}

} // namespace
