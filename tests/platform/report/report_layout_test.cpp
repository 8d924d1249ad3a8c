/*
 * Lays out the sample report and checks the geometry and text of the resulting pages. Expected
 * positions are computed from the same definition that was laid out, so the tests state relations
 * between bands, not fixed page coordinates. In each page's band list the header comes first, the
 * footer second and the detail rows from index 2 on, an order on which the indexing below depends.
 * Wrapped text is compared with what TextMetrics gives for the same font and width.
 */
#include "platform/report/report_layout.h"
#include "platform/report/report_text.h"
#include "tests/platform/report/report_fixture.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform::report;
using testing_support::sampleReport;
using testing_support::sampleRows;

namespace {

constexpr double eps = 1e-6;

// Returns the first match on the page. The default row of -1 finds items outside the detail rows,
// such as the title or the page number. The pointer refers into the page, so the layout has to
// outlive it.
const PlacedItem *findItem(const LaidOutPage &page, const QString &name, int row = -1)
{
    for (const PlacedItem &item : page.items)
        if (item.name == name && item.row == row)
            return &item;
    return nullptr;
}

// Every text line of one row's field, in page order.
QStringList linesOf(const ReportLayout &layout, const QString &name, int row)
{
    // A row that runs over several pages has a piece on each, and their lines are joined here in
    // reading order.
    QStringList lines;
    for (const LaidOutPage &page : layout.pages)
        for (const PlacedItem &item : page.items)
            if (item.name == name && item.row == row)
                lines += item.lines;
    return lines;
}

QString collapsed(const QString &text) { return text.simplified(); }

} // namespace

TEST(ReportFont, IsArialOrItsMetricTwinAndResolvesToIt)
{
    const QString family = reportFontFamily();
    EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans")) << family.toStdString();
    // QFontInfo reports the font really used, not the one asked for, so a silent substitution by
    // the system would show here.
    EXPECT_EQ(QFontInfo(reportQFont({9, true, true})).family(), family);
}

TEST(ReportLayout, HeaderAndFooterFrameEveryPageAndRowsFlowInOrder)
{
    const ReportDefinition report = sampleReport();
    // The date passed in is 5 March 2024, which the footer prints day first as 05/03/2024. A fixed
    // date keeps the result independent of the day of the run.
    const ReportLayout layout = layOut(report, sampleRows(150, 40), {platform::DateTime::fromDate(2024, 3, 5)});
    ASSERT_GE(layout.pages.size(), 2u);

    const PageSetup &paper = report.page;
    // The footer stands at the bottom margin even on a page that is only partly filled, so its
    // place does not depend on the rows.
    const double footerTop = paper.paperHeight - paper.marginBottom - report.footer.height;
    // Runs on across the pages, so a row that is lost, repeated or out of order at a page break
    // fails the comparison.
    int nextRow = 0;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const LaidOutPage &page = layout.pages[p];
        SCOPED_TRACE(p);
        EXPECT_EQ(page.number, int(p) + 1);
        ASSERT_GE(page.bands.size(), 2u);
        EXPECT_EQ(page.bands.front().kind, BandKind::Header);
        EXPECT_NEAR(page.bands.front().top, paper.marginTop, eps);
        EXPECT_EQ(page.bands[1].kind, BandKind::Footer);
        EXPECT_NEAR(page.bands[1].top, footerTop, eps);

        const PlacedItem *number = findItem(page, QStringLiteral("page"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), QString::number(p + 1));
        EXPECT_EQ(findItem(page, QStringLiteral("printed"))->text(), QStringLiteral("05/03/2024"));
        const PlacedItem *title = findItem(page, QStringLiteral("title"));
        EXPECT_NEAR(title->rect.left(), paper.marginLeft + 99.748, eps);
        EXPECT_NEAR(title->rect.top(), paper.marginTop + 11.377, eps);

        // Follows the edge of the rows: each band must start exactly where the one before it
        // ended, the first one right under the header.
        double y = paper.marginTop + report.header.height;
        for (std::size_t b = 2; b < page.bands.size(); ++b) {
            const PlacedBand &band = page.bands[b];
            EXPECT_EQ(band.kind, BandKind::Detail);
            EXPECT_EQ(band.row, nextRow++);
            EXPECT_NEAR(band.top, y, eps);
            EXPECT_LE(band.top + band.height, footerTop + eps);
            y += band.height;
        }
        // On each page but the last, the space left must be less than 8: the design height of 4
        // plus 4 of slack, as the next row may be taller than its design.
        if (p + 1 < layout.pages.size()) {  // the next row did not fit here
            EXPECT_GT(y + report.detail.height, footerTop - 4.0);
        }
    }
    EXPECT_EQ(nextRow, 150);
}

// Definitions over the same rows print one after the other, each from a new page, numbered
// together: a page number with a format tells the count of all pages.
TEST(ReportLayout, DefinitionsFollowOneAnotherNumberedTogether)
{
    ReportDefinition first = sampleReport();
    first.item(QStringLiteral("page"))->format = QStringLiteral("Pág. %1 de %2");
    // Copied after the format was set, so both definitions number their pages in the same way and
    // differ in the title alone.
    ReportDefinition second = first;
    second.item(QStringLiteral("title"))->text = QStringLiteral("Segunda parte");
    const TableRows rows = sampleRows(150, 40);
    const std::size_t alone = layOut(first, rows).pages.size();
    // With a single page each, the test could hardly tell whether the numbering runs on across the
    // definitions.
    ASSERT_GE(alone, 2u);
    const ReportLayout layout = layOut(std::vector<ReportDefinition>{first, second}, rows);
    ASSERT_EQ(layout.pages.size(), 2 * alone);
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const LaidOutPage &page = layout.pages[p];
        SCOPED_TRACE(p);
        EXPECT_EQ(page.number, int(p) + 1);
        // If one definition alone takes 3 pages, the first page of the second must read "Pág. 4 de
        // 6".
        EXPECT_EQ(findItem(page, QStringLiteral("page"))->text(), QStringLiteral("Pág. %1 de %2").arg(p + 1).arg(2 * alone));
        EXPECT_EQ(findItem(page, QStringLiteral("title"))->text(),
                  p < alone ? QStringLiteral("Relatório de Teste") : QStringLiteral("Segunda parte"));
        // The page numbers run on, but the rows start again from 0 for each definition, at the top
        // of a new page.
        if (p % alone == 0) {
            EXPECT_EQ(page.bands[2].row, 0);
        }
    }
}

TEST(ReportLayout, DetailBandStretchesWithWrappedDescription)
{
    const ReportDefinition report = sampleReport();
    platform::report::TableRows rows = sampleRows(2, 600);
    const QString description = rows.rows[0][2];
    ASSERT_EQ(description.size(), 600);
    const ReportLayout layout = layOut(report, rows);
    const LaidOutPage &page = layout.pages.front();

    const PlacedItem *wrapped = findItem(page, QStringLiteral("DESCRIPTION"), 0);
    ASSERT_NE(wrapped, nullptr);
    const ReportItem &design = *report.item(QStringLiteral("DESCRIPTION"));
    const TextMetrics metrics(design.font);
    EXPECT_GT(wrapped->lines.size(), 5);
    for (const QString &line : wrapped->lines)
        EXPECT_LE(metrics.width(line), design.width + eps) << line.toStdString();
    // Joining with blanks restores the description because the lines break between words; no word
    // has more than 12 letters, so none has to be split.
    EXPECT_EQ(wrapped->lines.join(QLatin1Char(' ')), collapsed(description));

    const PlacedBand &first = page.bands[2];
    // The band is as tall as the item's top offset plus its lines, with nothing added below.
    EXPECT_NEAR(first.height, design.top + metrics.lineHeight() * double(wrapped->lines.size()), eps);
    EXPECT_GT(first.height, report.detail.height);
    EXPECT_NEAR(page.bands[3].top, first.top + first.height, eps);
    // Items that do not wrap keep one line and are cut at their width.
    const PlacedItem *code = findItem(page, QStringLiteral("CODE"), 0);
    EXPECT_EQ(code->lines.size(), 1);
    EXPECT_TRUE(code->clip);
}

TEST(ReportLayout, WrapsEdgeTexts)
{
    const TextMetrics metrics({8, false, false});
    // A CR LF pair counts as one break, so the LF after it produces the empty second line; a lone
    // CR breaks the line too.
    const struct {
        const char *name;
        QString text;
        QStringList expected;  // empty: only check the pieces join back
    } cases[] = {
        {"empty", QString(), {}},
        {"line breaks", QStringLiteral("um\r\n\ndois\rtrês"), {"um", "", "dois", "três"}},
        {"blanks collapse", QStringLiteral("  a \t  b  "), {"a b"}},
        {"word longer than the width", QString(300, QLatin1Char('W')), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = metrics.wrap(c.text, 20);
        // Empty text is compared exactly and must give no lines at all, not one empty line. Of the
        // cases with nothing expected, the long word alone goes on to the check below.
        if (!c.expected.isEmpty() || c.text.isEmpty()) {
            EXPECT_EQ(lines, c.expected);
            continue;
        }
        EXPECT_GT(lines.size(), 1);
        // The pieces are joined without a blank, since a word too long for the width is cut
        // between letters.
        EXPECT_EQ(lines.join(QString()), c.text);
        for (const QString &line : lines)
            EXPECT_LE(metrics.width(line), 20 + eps);
    }
    // A width narrower than one character still advances one character a line.
    EXPECT_EQ(metrics.wrap(QStringLiteral("abc"), 0.1), (QStringList{"a", "b", "c"}));
}

TEST(ReportLayout, RowTallerThanAPageContinuesOnTheFollowingPages)
{
    const ReportDefinition report = sampleReport();
    platform::report::TableRows rows = sampleRows(2, 12000);
    // The short text keeps the second row to one line, so it shows where the layout goes on after
    // the long row.
    rows.rows[1][2] = QStringLiteral("curta");
    const ReportLayout layout = layOut(report, rows);
    const QStringList lines = linesOf(layout, QStringLiteral("DESCRIPTION"), 0);
    // The lines gathered over all pages must equal one uninterrupted wrap, so a page break neither
    // drops, repeats nor rewraps a line.
    EXPECT_EQ(lines, TextMetrics(report.item(QStringLiteral("DESCRIPTION"))->font)
                         .wrap(rows.rows[0][2], report.item(QStringLiteral("DESCRIPTION"))->width));
    ASSERT_GE(layout.pages.size(), 3u);
    // The code prints once, with the start of its row; the second row follows the first.
    int codes = 0;
    for (const LaidOutPage &page : layout.pages)
        codes += findItem(page, QStringLiteral("CODE"), 0) != nullptr;
    EXPECT_EQ(codes, 1);
    EXPECT_NE(findItem(layout.pages.back(), QStringLiteral("CODE"), 1), nullptr);
    const double footerTop = report.page.paperHeight - report.page.marginBottom - report.footer.height;
    for (const LaidOutPage &page : layout.pages)
        for (const PlacedItem &item : page.items)
            if (item.band == BandKind::Detail) {
                // The pieces of the split row are held to the same limit as whole rows: none may
                // reach into the footer.
                EXPECT_LE(item.rect.bottom(), footerTop + eps);
            }
}

TEST(ReportLayout, WithoutRowsGivesOnePageAndAFullLastPageAddsNoBlankOne)
{
    const ReportDefinition report = sampleReport();
    const ReportLayout empty = layOut(report, sampleRows(0, 10));
    ASSERT_EQ(empty.pages.size(), 1u);
    // Header and footer are printed even when there are no rows between them.
    EXPECT_EQ(empty.pages[0].bands.size(), 2u);

    // Exactly one page of design-height rows.
    const double detailSpace = report.page.paperHeight - report.page.marginTop - report.page.marginBottom
                               - report.header.height - report.footer.height;
    // The cast rounds down to the whole rows that fit. Five-character descriptions stay on one
    // line, so each row keeps its design height: perPage rows fill one page without opening a
    // blank second one, and one row more needs it.
    const int perPage = int(detailSpace / report.detail.height);
    EXPECT_EQ(layOut(report, sampleRows(perPage, 5)).pages.size(), 1u);
    EXPECT_EQ(layOut(report, sampleRows(perPage + 1, 5)).pages.size(), 2u);
}
