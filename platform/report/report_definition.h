#pragma once
// A banded report as a value: the page, a header band printed at the top of every page, a detail
// band printed once per data row, and a footer band at the bottom of every page. Every position and
// size is in millimetres, measured from the top-left corner of the band. Building, copying and
// changing a definition paints nothing; report_layout.h turns it into pages.
#include <QString>
#include <vector>

namespace platform::report {

struct PageSetup {
    double paperWidth = 210.079;  // A4 portrait as the report designer measures it
    double paperHeight = 296.863;
    double marginTop = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;
    double marginBottom = 19.05;
};

// Text style. The family is the report font for every item: Arial where installed, otherwise the
// metric-compatible Liberation Sans (report_text.h).
struct ReportFont {
    double points = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont &) const = default;
};

enum class Alignment { Left, Right, Center };

enum class ItemKind {
    Label,       // fixed text
    Field,       // the row's text of `field` (detail band)
    PrintDate,   // the date the report is produced, through `format`
    PageNumber,  // the number of the page; with a `format` such as "Pág. %1 de %2", also the count
    Line,        // a horizontal line `width` long, `lineWeight` points thick
};

struct ReportItem {
    ItemKind kind = ItemKind::Label;
    QString name;   // lets callers find the item (ReportDefinition::item)
    double left = 0;
    double top = 0;
    double width = 0;  // 0: as wide as its text
    QString text;      // Label
    QString field;     // Field
    QString format;    // PrintDate: a FormatDateTime mask; empty: the module's short date format.
                       // PageNumber: %1 the page, %2 the page count; empty: the page alone
    ReportFont font;
    Alignment alignment = Alignment::Left;
    // Wraps at word boundaries within `width` and stretches its band to the lines it needs.
    // Text that does not wrap stays on one line, cut at `width` when a width is given.
    bool wordWrap = false;
    double lineWeight = 0.75;

    static ReportItem label(double left, double top, const QString &text, ReportFont font);
    static ReportItem fieldText(double left, double top, double width, const QString &field, ReportFont font);
    static ReportItem printDate(double left, double top, ReportFont font);
    static ReportItem pageNumber(double left, double top, double width, ReportFont font);
    static ReportItem line(double left, double top, double length, double weightPoints);

    // Chainable adjustments for the factories above.
    ReportItem &named(const QString &itemName);
    ReportItem &sized(double itemWidth);
    ReportItem &aligned(Alignment itemAlignment);
    ReportItem &wrapped();
};

struct Band {
    double height = 0;  // design height; a detail band grows with its wrapped text
    std::vector<ReportItem> items;
};

struct ReportDefinition {
    PageSetup page;
    Band header;
    Band detail;
    Band footer;

    // The first item of any band with that name; nullptr when none.
    ReportItem *item(const QString &name);
    const ReportItem *item(const QString &name) const;
};

} // namespace platform::report
