// The demo host started where there is no display.
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

namespace {

using testing_support::bareEnvironment;
using testing_support::runProcess;

TEST(HostWithoutDisplay, HelpAndBadOptionsAnswerOnTheTerminal)
{
    // Help must work without a display and leave the error stream empty.
    const auto help = runProcess(QStringLiteral(CARGAS_HOST), {"--help"}, {}, bareEnvironment());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--cycle <N>")) << help.out.toStdString();
    EXPECT_EQ(help.err.toStdString(), "");

    const auto bad = runProcess(QStringLiteral(CARGAS_HOST), {"--bogus"}, {}, bareEnvironment());
    // Status 2 marks a bad command line; the next test expects 1 when the options are fine but no
    // window can be shown.
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.startsWith("cargas-host: Unknown option 'bogus'.")) << bad.err.toStdString();
}

TEST(HostWithoutDisplay, WindowsAskedForSayThereIsNoDisplay)
{
    // A database name alone asks for windows. The file need not exist, as the missing display is
    // what gets reported.
    const auto run = runProcess(QStringLiteral(CARGAS_HOST), {"some.db"}, {}, bareEnvironment());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("cargas-host: nenhuma tela disponível")) << run.err.toStdString();
}

} // namespace
