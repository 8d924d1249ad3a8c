#pragma once
// Turns a report definition and its rows into pages of placed items, in millimetres from the
// paper's top-left corner. Nothing is painted here: tests read the pages, the renderer
// (report_renderer.h) paints them. Main (UI) thread only (text is measured with Qt's fonts).
//
// Flow: the header band at the top margin of every page, the footer band ending at the bottom
// margin of every page, and between them one detail band per row. A detail band that does not fit
// the rest of a page goes to the next page; one taller than a whole page continues its wrapped text
// on the following pages. Several definitions over the same rows print one after the other, each
// from a new page, numbered together (a grid wider than the paper printed in bands of columns).
#include "platform/core/datetime.h"
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"

#include <QRectF>
#include <QStringList>
#include <vector>

namespace platform::report {

enum class BandKind { Header, Detail, Footer };

struct PlacedItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    BandKind band = BandKind::Header;
    int row = -1;     // data row of a detail band item
    QString name;     // the item's name (a field item is named after its field)
    // Text: the box the lines fill (width 0 for a label without width). Line: from its top-left
    // to its top-right corner.
    QRectF rect;
    QStringList lines;  // Text: top to bottom
    ReportFont font;
    Alignment alignment = Alignment::Left;
    bool clip = false;  // cut at the box's width
    double lineHeight = 0;
    double ascent = 0;
    double lineWeight = 0;  // points
    bool awaitsPageCount = false;  // a page number whose text takes the count once it is known

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct PlacedBand {
    BandKind kind = BandKind::Header;
    int row = -1;
    double top = 0;
    double height = 0;
};

struct LaidOutPage {
    int number = 1;
    std::vector<PlacedBand> bands;
    std::vector<PlacedItem> items;
};

struct ReportLayout {
    PageSetup page;
    std::vector<LaidOutPage> pages;  // at least one, also without rows
};

struct LayoutOptions {
    DateTime printDate = DateTime::now();
};

ReportLayout layOut(const ReportDefinition &definition, const RowSource &rows,
                    const LayoutOptions &options = LayoutOptions());
// The page setup is the first definition's; an empty list gives no pages.
ReportLayout layOut(const std::vector<ReportDefinition> &definitions, const RowSource &rows,
                    const LayoutOptions &options = LayoutOptions());

} // namespace platform::report
