#pragma once
// The commands of the `cargas` tool. Each takes the arguments after its name and returns the exit
// status; it raises cli::UsageError for bad arguments and platform::Error (or any std::exception)
// for other failures, which main() reports on standard error.
#include <QStringList>

namespace cli {

struct Command {
    const char *name;
    int (*run)(const QStringList &args);
    const char *usage;  // its lines of the usage text, Portuguese
};

int runErpdb(const QStringList &args);          // erpdb init | erpdb demo
int runSql(const QStringList &args);            // sql
int runLoads(const QStringList &args);          // loads
int runLoadDocuments(const QStringList &args);  // load-documents
int runPrintBills(const QStringList &args);     // print-bills

} // namespace cli
