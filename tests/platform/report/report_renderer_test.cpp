/*
 * Checks report output by rendering a laid-out sample report to PDF and reading the text back out
 * of the file. Each test starts from a layout built by the fixture and passes it to writePdf or
 * printReport, with files going to a temporary folder. Positions are compared by turning the
 * layout's millimetres into PDF points. The print dialog is played by a callback on the shared
 * recording services, which receives the printer before anything is printed.
 */
#include "platform/core/errors.h"
#include "platform/report/report_renderer.h"
#include "tests/platform/report/pdf_text.h"
#include "tests/platform/report/report_fixture.h"
#include "tests/support/recording_services.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;
using testing_support::pdfPages;
using testing_support::pdfWords;
using testing_support::PdfWord;

namespace {

constexpr double pointsPerMillimetre = 72.0 / 25.4;

class ReportRenderer : public testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The accented company name checks that non-ASCII text survives into the PDF, and the fixed
    // date is the one expected later as 05/03/2024.
    ReportLayout sampleLayout(int rows, int descriptionLength) const
    {
        ReportDefinition report = testing_support::sampleReport();
        report.item(QStringLiteral("company"))->text = QStringLiteral("EMPRESA ÚNICA");
        return layOut(report, testing_support::sampleRows(rows, descriptionLength),
                      {platform::DateTime::fromDate(2024, 3, 5)});
    }

    QTemporaryDir dir;
};

// Returns the first exact match on the page, counted from 1, or null. The pointer goes into the
// caller's list, so that list must outlive it.
const PdfWord *word(const QList<PdfWord> &words, const QString &text, int page = 1)
{
    for (const PdfWord &w : words)
        if (w.text == text && w.page == page)
            return &w;
    return nullptr;
}

// The footer's page number, however far the layout spaces it from its label.
bool showsPage(const QString &pageText, int number)
{
    // The closing \b keeps page 1 from matching a footer that shows 12.
    return pageText.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\b").arg(number)));
}

} // namespace

TEST_F(ReportRenderer, PdfHoldsEveryTextAtItsPlaceInMillimetres)
{
    const ReportLayout layout = sampleLayout(120, 300);
    writePdf(layout, path("report.pdf"));
    const QStringList pages = pdfPages(path("report.pdf"));
    ASSERT_EQ(pages.size(), qsizetype(layout.pages.size()));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Relatório de Teste")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("EMPRESA ÚNICA")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Emissão: 05/03/2024")));
        EXPECT_TRUE(showsPage(pages[p], int(p) + 1));
    }

    const QList<PdfWord> words = pdfWords(path("report.pdf"));
    const double left = layout.page.marginLeft;
    // A left-aligned label starts at its left edge; right-aligned texts end at their right edge.
    const PdfWord *label = word(words, QStringLiteral("Empresa:"));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->xMin, (left + 0.794) * pointsPerMillimetre, 0.8);
    const PdfWord *title = word(words, QStringLiteral("Teste"));
    ASSERT_NE(title, nullptr);
    // "Teste" is the title's last word, so its right side is the title's: 99.748 + 97.102 = 196.85
    // mm from the margin, about 558 points.
    EXPECT_NEAR(title->xMax, (left + 99.748 + 97.102) * pointsPerMillimetre, 0.8);
    // The lookup takes the first word that is exactly "2", so it relies on no earlier lone 2 on
    // that page.
    const PdfWord *pageTwo = word(words, QStringLiteral("2"), 2);
    ASSERT_NE(pageTwo, nullptr);
    EXPECT_NEAR(pageTwo->xMax, (left + 194.998 + 7.144) * pointsPerMillimetre, 0.8);
    // The footer sits just above the bottom margin of an A4 page.
    const double footerTop = layout.page.paperHeight - layout.page.marginBottom - 5.027;
    EXPECT_NEAR(pageTwo->yMin, (footerTop + 0.529) * pointsPerMillimetre, 1.5);
}

TEST_F(ReportRenderer, PrintsThroughThePrintDialogWithItsPageRange)
{
    auto &services = testing_support::services();
    const ReportLayout layout = sampleLayout(120, 300);
    ASSERT_GE(layout.pages.size(), 3u);
    // A4 and portrait must already be set when the dialog opens; what the callback then changes on
    // the printer has to be honoured by the printing.
    services.onPrintDialog = [&](QPrinter &printer) {
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("range.pdf"));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    EXPECT_TRUE(printReport(layout, QStringLiteral("Teste")));
    EXPECT_EQ(services.printDialogs, 1);
    const QStringList pages = pdfPages(path("range.pdf"));
    ASSERT_EQ(pages.size(), 2);
    // The printed pages keep their numbers from the full report instead of restarting at 1.
    EXPECT_TRUE(showsPage(pages[0], 2));
    EXPECT_TRUE(showsPage(pages[1], 3));

    services.onPrintDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("cancelled.pdf"));
        // False stands for a cancelled dialog: nothing may be painted, so the file named just
        // above must not appear.
        return false;
    };
    EXPECT_FALSE(printReport(layout, QStringLiteral("Teste")));
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));
}

TEST_F(ReportRenderer, UnwritablePdfIsAnErrorNotACrash)
{
    EXPECT_THROW(writePdf(sampleLayout(1, 10), QStringLiteral("/nonexistent-folder/x/report.pdf")), platform::Error);
}
