/*
 * Drives the print preview and the presenter behind TextPrinter as a user would, with scripted
 * answers in place of file, print and message dialogs. Each test prints the same three pages and
 * closes the printer. With a presenter set, closing either opens the modal preview or prints at
 * once; otherwise the test builds the preview window itself from the finished document. Results
 * are read from the files written, the recorded requests and messages, and the labels of progress
 * windows.
 */
#include "platform/print/escp_output.h"
#include "platform/print/text_printer.h"
#include "platform/ui/print_presenter.h"
#include "platform/ui/print_preview_window.h"
#include "tests/platform/print/pdf_text.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::print;
using platform::ui::PrintPreviewWindow;
using testing_support::ScriptedUser;

namespace {

// A printer set up as the freight-bill window sets its own, with three pages printed.
void printThreePages(TextPrinter &printer)
{
    printer.TamanhoQteLPP = LinesPerInch::Six;
    printer.FonteTamanhoPadrao = Pitch::Cpi17;
    printer.TamanhoQteLinhas = 36;
    printer.TamanhoQteColunas = 140;
    printer.OpcoesPreview.caption = QStringLiteral("Rdprint Preview");
    printer.reportTitle = QStringLiteral("Emissão dos Fretes");
    printer.open();
    for (int page = 1; page <= 3; ++page) {
        // Opening already starts page 1, so a new page is asked for from the second round on.
        if (page > 1)
            printer.newPage();
        // The number makes each page's text unique, which the search and the PDF checks use to
        // tell the pages apart.
        printer.print(3, 120, QStringLiteral("CONHECIMENTO-%1").arg(page));
        printer.print(8, 12, QStringLiteral("Remetente São Paulo"), Pitch::Cpi10);
    }
}

// Looks a widget up by its object name, so the names passed by the tests must match those the
// window sets. It uses EXPECT because the ASSERT macros return without a value and cannot stand in
// a function that returns a pointer.
template <typename T> T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Notes the label of every progress window shown.
class ProgressWatcher : public QObject {
public:
    // A filter on the application object sees the events of the other objects too, so progress
    // windows are noticed without the test having a pointer to them.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    QStringList labels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The label is read at the moment of showing: a text set later would not be noted, and a
        // window shown twice is noted twice.
        if (event->type() == QEvent::Show)
            if (auto *progress = qobject_cast<QProgressDialog *>(watched))
                labels << progress->labelText();
        // Returning false passes the event on to its target; returning true would swallow it.
        return false;
    }
};

} // namespace

TEST(PrintPreviewWindow, NavigatesZoomsSearchesAndSaves)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bills.pdf"));
    const QString prn = dir.filePath(QStringLiteral("bills.prn"));
    auto &services = testing_support::services();
    // One answer for each of the three clicks on save, in this order; the empty one stands for a
    // cancelled dialog.
    services.saveAnswers = {pdf, prn, std::nullopt};

    TextPrinter printer;
    platform::ui::PrintPresenter presenter;
    printer.setOutput(&presenter);
    printThreePages(printer);
    // Set inside the callback and checked after close, so the test cannot pass without the preview
    // having appeared.
    bool reviewed = false;
    ScriptedUser user;
    // The callback has to be registered before close is called, because the preview is modal and
    // close does not return until that window is gone.
    user.onNextModal([&](QWidget *modal) {
        auto *window = qobject_cast<PrintPreviewWindow *>(modal);
        // Inside the lambda, a failed ASSERT leaves the lambda and not the test.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Rdprint Preview"));
        EXPECT_EQ(child<QLabel>(window, "pageCount")->text(), QStringLiteral("de 3"));
        EXPECT_FALSE(child<QPushButton>(window, "previousPage")->isEnabled());
        QTest::mouseClick(child<QPushButton>(window, "nextPage"), Qt::LeftButton);
        EXPECT_EQ(window->currentPage(), 2);
        QTest::mouseClick(child<QPushButton>(window, "lastPage"), Qt::LeftButton);
        EXPECT_EQ(window->currentPage(), 3);
        EXPECT_FALSE(child<QPushButton>(window, "nextPage")->isEnabled());
        // The search ignores case, and it finds page 2 while page 3 is showing, so it is not
        // limited to the pages ahead.
        window->findText(QStringLiteral("conhecimento-2"));
        EXPECT_EQ(window->currentPage(), 2);
        // A text that is not found leaves the current page alone and yields the one message
        // checked below.
        window->findText(QStringLiteral("nada disso"));
        EXPECT_EQ(window->currentPage(), 2);
        window->setZoom(200);
        EXPECT_EQ(window->zoom(), 200);
        QTest::mouseClick(child<QPushButton>(window, "save"), Qt::LeftButton); // as PDF
        QTest::mouseClick(child<QPushButton>(window, "save"), Qt::LeftButton); // as ESC/P
        QTest::mouseClick(child<QPushButton>(window, "save"), Qt::LeftButton); // cancelled
        reviewed = true;
        // This click ends the modal loop and lets close return to the test.
        QTest::mouseClick(child<QPushButton>(window, "close"), Qt::LeftButton);
    });
    printer.close();
    EXPECT_TRUE(reviewed);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Texto não encontrado."));
    // The cancelled save counts as a request as well, but it adds no message.
    ASSERT_EQ(services.saveRequests.size(), 3);
    EXPECT_EQ(services.saveRequests[0].defaultExtension, QStringLiteral("pdf"));

    const QString text = testing_support::pdfText(pdf);
    for (const char *expected : {"CONHECIMENTO-1", "CONHECIMENTO-3", "Remetente São Paulo"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    QFile escp(prn);
    ASSERT_TRUE(escp.open(QIODevice::ReadOnly));
    // The document can still be read after close, and the saved file must equal its ESC/P bytes
    // exactly.
    EXPECT_EQ(escp.readAll(), escpBytes(printer.document()));
}

// In the middle of the screen, not over its owner (a hidden one sits in the corner).
TEST(PrintPreviewWindow, OpensCentredOnTheScreen)
{
    TextPrinter printer;
    // No output is set on this printer; the window is built by hand from the document that remains
    // after close.
    printThreePages(printer);
    printer.close();
    QWidget owner;
    // A tiny owner in the corner has its centre near (20, 20), so a window centred over it would
    // be far from the middle of the screen.
    owner.setGeometry(0, 0, 40, 40);
    PrintPreviewWindow window(printer.document(), printer, &owner);
    window.resize(400, 300);  // as small as its buttons allow
    window.show();
    // The frame includes the title bar and borders, while the available geometry leaves out panels
    // and task bars; centring is measured between these two.
    const QRect frame = window.frameGeometry();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_EQ(frame.center().y(), screen.center().y());
    // Wider than the screen, its left edge stays in reach.
    EXPECT_EQ(frame.width() > screen.width() ? frame.left() : frame.center().x(),
              frame.width() > screen.width() ? screen.left() : screen.center().x());
}

TEST(PrintPreviewWindow, PrintsThroughThePrintDialogAndAsksBeforeOverwriting)
{
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString existing = dir.filePath(QStringLiteral("existing.pdf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    auto &services = testing_support::services();
    // Plays the user's part in the print dialog: it directs the output to a PDF file, and
    // returning true accepts the dialog.
    services.onPrintDialog = [&](QPrinter &qprinter) {
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(printed);
        return true;
    };
    services.saveAnswers = {existing};
    // Answers No to the question about replacing the existing file, so its content must survive.
    services.messageAnswers = {platform::ui::ButtonNo};

    TextPrinter printer;
    printThreePages(printer);
    printer.close();
    PrintPreviewWindow window(printer.document(), printer);
    // Created before printing starts, since a progress window shown earlier would be missed.
    ProgressWatcher progress;
    window.printDocument();
    window.saveDocument();
    EXPECT_EQ(services.printDialogs, 1);
    // Exactly one label is expected: printing shows a progress window, and the declined save shows
    // none.
    EXPECT_EQ(progress.labels, QStringList{QStringLiteral("Imprimindo...")});
    EXPECT_TRUE(testing_support::pdfText(printed).contains(QStringLiteral("CONHECIMENTO-2")));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].buttons, platform::ui::ButtonYes | platform::ui::ButtonNo);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
}

TEST(PrintPresenter, WithoutPreviewCloseprintsWithAProgressWindow)
{
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("direct.pdf"));
    platform::ui::PrintPresenter presenter;
    // Without a dialog, this hook is where the test directs the printer to a file.
    presenter.preparePrinter = [&](QPrinter &qprinter) {
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(printed);
    };
    TextPrinter printer;
    printer.setOutput(&presenter);
    printer.OpcoesPreview.Preview = false;
    ProgressWatcher progress;
    printThreePages(printer);
    printer.close(); // no modal window: a preview would fail the test by stalling
    EXPECT_EQ(progress.labels, QStringList{QStringLiteral("Imprimindo...")});
    EXPECT_EQ(testing_support::services().printDialogs, 0);
    const auto words = testing_support::pdfWords(printed);
    ASSERT_FALSE(words.empty());
    // The last word lies on page 3, so the printing reached the final page.
    EXPECT_EQ(words.back().page, 3);
}
