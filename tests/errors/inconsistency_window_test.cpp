/*
 * Checks the window that lists recorded accounting inconsistencies, on screen and on paper. Tests
 * note rows, record them with grava_inconsistencia and only then create the window, which reads
 * its header and list from the server while it is constructed. Printing goes through the window's
 * button with a replaced print dialog that redirects the printer to a PDF, whose text is then
 * compared. The clock is fixed, so the period line is known in advance.
 */
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"
#include "platform/report/query_rows.h"
#include "platform/report/report_layout.h"
#include "platform/sqlite/server_routines.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/grid_view.h"
#include "tests/errors/error_fixture.h"
#include "tests/platform/report/pdf_text.h"
#include "tests/platform/report/report_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/statement_faults.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

using platform::DateTime;

// Both ends of the expected period, "10/05/2024 a 10/05/2024", come from this day.
const DateTime kToday = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 10), QTime(14, 5, 0)));

class InconsistencyWindow : public testing_support::ErrorFixture {
protected:
    void SetUp() override
    {
        ErrorFixture::SetUp();
        platform::db::setClock([] { return kToday; });
    }

    // Company, clock, rows and replaced functions must be in place before this call, as the
    // constructor already uses them.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> create()
    {
        return std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    }

    // Prints through the print dialog into a PDF and returns its pages as text.
    QStringList print(TF_ProcessarContabilizacaoInconsistencia &window, const char *name,
                      const QString &mode = QStringLiteral("-layout"))
    {
        const QString file = folder.filePath(QString::fromLatin1(name));
        // Takes the file name by value, because the handler stays installed after this method
        // returns. Returning true stands for the user accepting the dialog.
        testing_support::services().onPrintDialog = [file](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        // The PDF is read right after the click, so printing has to be finished when click()
        // returns.
        window.B_Imprime->click();
        return testing_support::pdfPages(file, mode);
    }

    // Removed with its PDFs when the fixture is destroyed. Each print in a test uses its own file
    // name.
    QTemporaryDir folder;
};

TEST_F(InconsistencyWindow, HeaderFieldsComeFromTheServerAtCreation)
{
    addCompany(5, QStringLiteral("Frigorífico Boa Vista ltda"));
    const struct {
        // Company 0 stands for all companies. For company 5 the name is put in capitals, but the
        // accented letter stays small: "Frigorífico" becomes "FRIGORíFICO".
        int company;
        const char *expected;
    } cases[] = {{0, "<Todas>"}, {5, "FRIGORíFICO BOA VISTA LTDA"}};
    for (const auto &c : cases) {
        setCurrentCompany(c.company);
        // A new window for each case, since the company line is filled at creation.
        const auto window = create();
        EXPECT_EQ(window->companyLine(), QString::fromUtf8(c.expected));
        EXPECT_EQ(window->periodLine(), QStringLiteral("10/05/2024 a 10/05/2024"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    }
}

TEST_F(InconsistencyWindow, AFailingLookUpIsShownAndLeavesOnlyItsLineEmpty)
{
    QStringList hooked;
    // Takes the place of the fixture's hook, which would fail the test on this expected error.
    platform::ui::setErrorHook([&](const std::exception &e) { hooked << QString::fromLocal8Bit(e.what()); });
    platform::sqlite::registerFunction(QStringLiteral("QUARV.PKG_QUARV.GET_EMPRESA"), 0,
                                       [](platform::sqlite::ServerSession &, const platform::sqlite::Arguments &) -> platform::Variant {
                                           throw platform::Error(QStringLiteral("sem empresa"));
                                       });
    const auto window = create();
    // Exactly one report, and the constructor carries on: the period line is still filled after
    // the company lookup failed.
    ASSERT_EQ(hooked.size(), 1);
    EXPECT_TRUE(hooked[0].contains(QLatin1String("sem empresa")));
    EXPECT_EQ(window->companyLine(), QString());
    EXPECT_EQ(window->periodLine(), QStringLiteral("10/05/2024 a 10/05/2024"));
}

TEST_F(InconsistencyWindow, GridShowsSixColumnsTheStartOfTheDescriptionAndTheCount)
{
    const QString description = testing_support::sampleDescription(600, 3);
    noteInconsistency(1, DateTime::fromDate(2024, 5, 9), 123456, QStringLiteral("CT-e"), QStringLiteral("55501"), description);
    noteInconsistency(1, DateTime::fromDate(2024, 5, 9), 2, QStringLiteral("Ajuste"), QStringLiteral("7"), QStringLiteral("curta"));
    // Moves the noted rows to the recorded table. In the application Translate takes this step
    // before it creates the window.
    hostRun(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    const auto window = create();
    const platform::ui::GridView &grid = *window->cxGrid1DBTableView1;

    const char *captions[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    // Five widths for six columns: the width of the description column is left unchecked.
    const int widths[] = {76, 74, 69, 126, 146};
    ASSERT_EQ(grid.columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid.column(c).caption(), QString::fromUtf8(captions[c]));
        // The mask keeps only the horizontal centre flag, so any vertical alignment is accepted.
        EXPECT_EQ(grid.column(c).headerAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        if (c < 5) {
            EXPECT_EQ(grid.column(c).width(), widths[c]);
        }
    }
    ASSERT_EQ(grid.rowCount(), 2);
    // Both rows have the same date, so the kind decides: Ajuste comes before CT-e although it was
    // noted second.
    EXPECT_EQ(grid.displayText(0, 3), QStringLiteral("Ajuste"));
    EXPECT_EQ(grid.displayText(1, 1), QStringLiteral("09/05/2024"));
    EXPECT_EQ(grid.displayText(1, 5), description.left(250));
    EXPECT_EQ(grid.dataModel()->summaryText(0), QStringLiteral("Total:2"));
}

TEST_F(InconsistencyWindow, EveryStatementOfTheWindowFailsWithAMessageAndChangesNothing)
{
    noteInconsistency(1, DateTime::fromDate(2024, 5, 9), 2, QStringLiteral("Ajuste"), QStringLiteral("7"), QStringLiteral("curta"));
    hostRun(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    QStringList told;
    // Collects failures that the window reports through the hook; those that escape the
    // constructor are added by the catch below. Either way counts as telling the user.
    platform::ui::setErrorHook([&](const std::exception &e) { told << QString::fromLocal8Bit(e.what()); });
    testing_support::expectEveryStatementFailureReported(handle.native, [] {}, [&] {
        // Messages of an earlier run must not pass for a report of this one.
        told.clear();
        try {
            create();
        } catch (const platform::Error &e) {
            told << e.message();
        }
        return told;
    });
}

TEST_F(InconsistencyWindow, PrintsTheReportOnA4)
{
    // Selects all companies, which the printed header shows as <Todas>.
    setCurrentCompany(0);
    const QString description = testing_support::sampleDescription(600, 7);
    // Entered out of order: printed by date, then kind.
    noteInconsistency(3, DateTime::fromDate(2024, 5, 10), 3003, QStringLiteral("NF-e"), QStringLiteral("DOC-C"), QStringLiteral("terceira"));
    noteInconsistency(1, DateTime::fromDate(2024, 5, 9), 1001, QStringLiteral("CT-e"), QStringLiteral("DOC-A"), description);
    noteInconsistency(2, DateTime::fromDate(2024, 5, 10), 2002, QStringLiteral("Ajuste"), QStringLiteral("DOC-B"), QStringLiteral("segunda"));
    hostRun(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    const auto window = create();

    const QStringList pages = print(*window, "first.pdf");
    EXPECT_EQ(testing_support::services().printDialogs, 1);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    // Columns are padded with a varying number of spaces in the extracted text, hence \s+ between
    // the parts.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Empresa:\\s+<Todas>"))));
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Período:\\s+10/05/2024 a 10/05/2024"))));
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"))));
    // The issue date is checked for its shape only, not against the fixed clock.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Quarv - Sistemas Corporativos - RB\\s+Emissão:\\s+\\d\\d/\\d\\d/\\d{4}\\s+Pag\\.:\\s+1\\b"))));
    const qsizetype a = page.indexOf(QLatin1String("DOC-A")), b = page.indexOf(QLatin1String("DOC-B")),
                    c = page.indexOf(QLatin1String("DOC-C"));
    // The chain also proves that all three were found: a missing text has index -1 and would break
    // one of the comparisons.
    EXPECT_TRUE(a >= 0 && a < b && b < c) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("1\\s+09/05/2024\\s+1001\\s+CT-e\\s+DOC-A"))));

    // The whole description, wrapped over several lines.
    const QString drawn = print(*window, "raw.pdf", QStringLiteral("-raw")).join(QLatin1Char('\n'));
    // simplified() turns line breaks and runs of spaces into single spaces, so the wrapped
    // description can be compared with the original in one piece.
    EXPECT_TRUE(drawn.simplified().contains(description)) << drawn.toStdString();
    // Lays out the same report again without a printer, to look at the single lines of an item,
    // which the PDF text can't show reliably.
    const platform::report::QueryRows rows(window->Q_Inconsistencia);
    const platform::report::ReportLayout layout = platform::report::layOut(window->Relatorio, rows);
    for (const platform::report::PlacedItem &item : layout.pages[0].items) {
        // Row 0 is DOC-A, the earliest date and the one with the long description.
        if (item.name == QLatin1String("DESCRICAO_ERRO") && item.row == 0) {
            EXPECT_GT(item.lines.size(), 3);
            // Joining the lines with one space must give back the exact text, so wrapping breaks
            // only at spaces and loses no word.
            EXPECT_EQ(item.lines.join(QLatin1Char(' ')), description);
        }
    }

    // Printing again prints the same header.
    const QString again = print(*window, "second.pdf").value(0);
    EXPECT_TRUE(again.contains(QRegularExpression(QStringLiteral("Empresa:\\s+<Todas>"))));
    EXPECT_TRUE(again.contains(QRegularExpression(QStringLiteral("Período:\\s+10/05/2024 a 10/05/2024"))));
}

TEST_F(InconsistencyWindow, ALongListRunsOverNumberedPages)
{
    // The days run from 1 to 20 and start over: i = 19 gives 20 May and i = 20 gives 1 May again.
    for (int i = 0; i < 90; ++i)
        noteInconsistency(1, DateTime::fromDate(2024, 5, 1 + i % 20), i, QStringLiteral("NF-e"), QString::number(i),
                          testing_support::sampleDescription(120, i));
    hostRun(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    const auto window = create();
    const QStringList pages = print(*window, "long.pdf");
    ASSERT_GE(pages.size(), 2);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Relação Inconsistências Contabilização")));
        // Page numbers start at 1 while p starts at 0. The \b stops page 1 from matching a printed
        // 10 or 12.
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\b").arg(p + 1))));
    }
}

TEST_F(InconsistencyWindow, ACancelledPrintDialogPrintsNothing)
{
    const auto window = create();
    // Returning false stands for the user cancelling the dialog.
    testing_support::services().onPrintDialog = [](QPrinter &) { return false; };
    window->B_Imprime->click();
    // Shows that the dialog was really asked for, so the quiet result isn't due to a button that
    // does nothing.
    EXPECT_EQ(testing_support::services().printDialogs, 1);
    EXPECT_TRUE(testing_support::services().messages.isEmpty());  // no error either
}

} // namespace
