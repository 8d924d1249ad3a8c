// The tool run by a job outside any desktop session: it works and says nothing it was not asked.
#include "erpdb/erpdb.h"
#include "tests/support/process_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::bareEnvironment;
using testing_support::runProcess;

TEST(CargasWithoutSession, RunsWithoutDisplayAndKeepsStandardErrorQuiet)
{
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("erp.db"));
    struct Case {
        QStringList args;
        const char *input;
        const char *outStart;
    };
    // Help, a database created, a query, and a command that builds the inquiry window.
    const Case cases[] = {
        {{"--help"}, "", "uso: cargas "},
        {{"erpdb", "init", db}, "", ""},
        {{"sql", "--db", db}, "select 1 n from dual\n", "N\n1\n"},
        {{"sql", "--db", db},
         "insert into quarv_fis.empresa (codigo_empresa) values (1);\n"
         "insert into quarv.empresa_permitida (usuario, codigo_empresa) values ('QUARV_USER', 1);\n",
         ""},
        {{"loads", "--db", db, "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10"}, "", "SEQUENCIAL_ROMANEIO "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = runProcess(QStringLiteral(CARGAS_CLI), c.args, c.input, bareEnvironment());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err.toStdString(), "");
        EXPECT_EQ(run.out.left(qstrlen(c.outStart)).toStdString(), c.outStart);
    }
}

} // namespace
