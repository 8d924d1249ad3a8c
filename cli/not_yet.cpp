// Commands whose implementation has not landed yet; each moves to its own file when it does.
#include "cli/commands.h"
#include "platform/core/errors.h"

namespace cli {
namespace {
[[noreturn]] void notYet(const char *name)
{
    throw platform::Error(QStringLiteral("the %1 command is not available yet").arg(QLatin1String(name)));
}
} // namespace

int runPrintBills(const QStringList &) { notYet("print-bills"); }

} // namespace cli
