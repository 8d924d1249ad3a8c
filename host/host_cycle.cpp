/*
 * Drives the module through complete host sessions with nobody at the screen. Each round loads the
 * module, synchronises it with freshly written session rows, opens and closes the shipped-loads
 * inquiry, prints the same choice of bills in both layouts and shuts the module down.
 * UnattendedServices answers the dialogs meanwhile and counts the messages, and that count decides
 * the return value.
 */
#include "host/host_cycle.h"

#include "host/headless_freight_bill_window.h"
#include "host/host_session.h"
#include "host/module_library.h"
#include "platform/core/errors.h"
#include "platform/print/document_file.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

namespace {

// Nobody answers here: every message is written to standard error and counted, dialogs are
// cancelled, the clipboard is a string.
class UnattendedServices final : public platform::ui::Services {
public:
    // The object installs itself for its whole lifetime and leaves no services behind, so it has
    // to outlive whatever may still show a message.
    UnattendedServices() { platform::ui::setServices(this); }
    ~UnattendedServices() override { platform::ui::setServices(nullptr); }
    UnattendedServices(const UnattendedServices &) = delete;
    UnattendedServices &operator=(const UnattendedServices &) = delete;

    // Any count above zero makes runHostCycle return 1, even when all rounds ran to their end.
    int messages = 0;

    platform::ui::MessageButton messageBox(platform::ui::MessageKind, const QString &text, const QString &caption,
                                           platform::ui::MessageButtons buttons, QWidget *) override
    {
        ++messages;
        std::fprintf(stderr, "cargas-host: message \"%s\": %s\n", qPrintable(caption), qPrintable(text));
        return (buttons & platform::ui::ButtonCancel) ? platform::ui::ButtonCancel : platform::ui::ButtonOk;
    }
    std::optional<QString> saveFile(const platform::ui::SaveFileRequest &, QWidget *) override { return std::nullopt; }
    bool printDialog(QPrinter &, QWidget *) override { return false; }
    void setClipboardText(const QString &text) override { clipboard_ = text; }
    QString clipboardText() override { return clipboard_; }
    void beep() override {}
    void setBusyCursor(bool) override {}

private:
    QString clipboard_;
};

// Carries out pending deleteLater() calls at once, for all objects, instead of waiting for control
// to return to an event loop.
void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens the inquiry as the host's menu does (modeless), lets it list today's loads and paint,
// then closes it. Returns how many loads it listed.
int openAndCloseShippedLoads(ModuleLibrary &module)
{
    module.showShippedLoads(false);
    QWidget *inquiry = nullptr;
    // The inquiry is recognised by its class name, so its type need not be known here. Hidden
    // windows are passed over.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits("TF_ConsultaCargasExpedidas"))
            inquiry = window;
    if (!inquiry)
        throw platform::Error(QStringLiteral("A consulta de cargas expedidas não foi aberta."));
    QCoreApplication::processEvents();
    const auto *grid = inquiry->findChild<platform::ui::GridView *>(QStringLiteral("View_Romaneio"));
    // A grid that is not found counts as zero loads, just like an empty one.
    const int loads = grid ? grid->rowCount() : 0;
    inquiry->close();
    flushDeferredDeletes();
    return loads;
}

// Prints the first `count` bills of the window's list through `print` (a print entry point) and
// writes the document to `file`. Returns the number of pages.
template <typename Print>
int printFirstBills(host::HeadlessFreightBillWindow &window, int count, const QString &file, Print print)
{
    window.ReloadBillList();
    std::vector<double> numbers;
    const int column = window.Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    // Stops at `count` or at the end of the list, whichever comes first: asked for 5 bills with 3
    // listed, it takes 3.
    for (int row = 0; row < window.Q_Fretes.recordCount() && int(numbers.size()) < count; ++row)
        numbers.push_back(window.Q_Fretes.valueAt(row, column).asFloat());
    // Selection goes by number, so it can pick more rows than were collected. If 10 and 11 were
    // taken but 11 is listed twice, three rows are selected for two numbers and the print is
    // refused.
    if (numbers.empty() || window.selectBills(numbers) != int(numbers.size()))
        throw platform::Error(QStringLiteral("Nenhum conhecimento de frete no período para imprimir."));
    // The print callback takes a void pointer, which drops the type. The variable must therefore
    // be a TF_Fretes_CTRC pointer, and its address is what gets passed, not the window's.
    TF_Fretes_CTRC *variable = &window;
    print(&variable);
    platform::print::writeDocumentFile(window.RDprint1.document(), file, window.RDprint1.accents);
    return window.RDprint1.document().pageCount();
}

} // namespace

// Errors are not caught here: an exception ends the cycle, skips the remaining rounds and reaches
// the caller.
int runHostCycle(HostSession &session, const HostCycleOptions &options)
{
    UnattendedServices services;
    QTemporaryDir temporary;
    // Without an output directory the documents go to the temporary one, which is removed with its
    // files when this function returns.
    const QDir out(options.outputDir.isEmpty() ? temporary.path() : options.outputDir);
    const QDate today = QDate::currentDate();

    for (int round = 1; round <= options.rounds; ++round) {
        // Declared before the window, so the window is destroyed first at the end of the round.
        ModuleLibrary module(ModuleLibrary::besideExecutable());
        session.writeSessionRows(1); // DBSync consumes them
        module.dbSync(session.handle());
        const int loads = openAndCloseShippedLoads(module);

        host::HeadlessFreightBillWindow window{QLatin1String(HostSession::kDatabaseName)};
        window.filter.company = options.company;
        window.filter.pending = window.filter.printed = true;
        // With `days` 0 both ends of the period are today.
        window.filter.firstDate = platform::DateTime::fromQDate(today.addDays(-options.days));
        window.filter.lastDate = platform::DateTime::fromQDate(today);
        const int brantol = printFirstBills(window, options.bills, out.filePath(QStringLiteral("brantol.txt")),
                                            [&module](void *variable) { module.printBrantol(variable); });
        const int selvaris = printFirstBills(window, options.bills, out.filePath(QStringLiteral("selvaris.txt")),
                                             [&module](void *variable) { module.printSelvaris(variable); });
        module.libExit();
        // Deletes the objects that libExit() left to deleteLater() before the round's own objects
        // go out of scope.
        flushDeferredDeletes();
        std::fprintf(stderr, "cargas-host: round %d of %d: %d loads today, %d + %d pages printed\n", round,
                     options.rounds, loads, brantol, selvaris);
    }
    if (services.messages > 0) {
        std::fprintf(stderr, "cargas-host: %d message(s) shown during the cycle\n", services.messages);
        return 1;
    }
    return 0;
}
