/*
 * Flows a report's bands down numbered pages. For each definition, run starts a page and sends
 * every data row through instance, which measures the band, and placeDetail, which finds it room
 * and splits it if needed. put then moves the band-relative items to paper coordinates. The
 * vertical cursor and the limits of the detail area are shared state that startPage resets, so it
 * has to run before the first row. Page totals are filled in last, once all pages exist.
 */
#include "platform/report/report_layout.h"

#include "platform/core/format.h"
#include "platform/report/report_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace platform::report {

namespace {

// Absorbs floating-point error in summed heights; without it, rows that exactly fill a page could
// spill onto the next.
constexpr double tolerance = 1e-6;

// One TextMetrics per distinct font of the report.
class Measurer {
public:
    // The map owns each TextMetrics through a pointer, so a returned reference stays valid while
    // other fonts are added.
    const TextMetrics &metrics(const ReportFont &font)
    {
        auto &slot = cache_[std::make_tuple(font.points, font.bold, font.italic)];
        if (!slot)
            slot = std::make_unique<TextMetrics>(font);
        return *slot;
    }

private:
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<TextMetrics>> cache_;
};

double bottomOf(const PlacedItem &item)
{
    return item.kind == PlacedItem::Kind::Line ? item.rect.top() : item.rect.bottom();
}

// A band's items for one page or row, relative to the band's top-left corner.
struct BandInstance {
    std::vector<PlacedItem> items;
    double height = 0;
};

// Serves a single run, which moves the result out. It keeps references to the rows and options, so
// both must outlive that run.
class Layouter {
public:
    Layouter(const RowSource &rows, const LayoutOptions &options) : rows_(rows), options_(options) {}

    ReportLayout run(const std::vector<const ReportDefinition *> &definitions)
    {
        if (!definitions.empty())
            layout_.page = definitions.front()->page;
        for (const ReportDefinition *definition : definitions) {
            definition_ = definition;
            // Runs before the row loop, so a definition without rows still gets a page with its
            // header and footer.
            startPage();
            for (int row = 0; row < rows_.rowCount(); ++row)
                placeDetail(instance(definition_->detail, BandKind::Detail, row), row);
        }
        // The total covers the pages of all definitions. On page 2 of 5, "Pág. %1 de %2" was
        // stored as "Pág. 2 de %2" and becomes "Pág. 2 de 5" here.
        const QString count = QString::number(layout_.pages.size());
        for (LaidOutPage &page : layout_.pages) {
            for (PlacedItem &item : page.items) {
                if (item.awaitsPageCount)
                    item.lines.first() = item.lines.first().arg(count);
                item.awaitsPageCount = false;
            }
        }
        // Returning a member would copy it; the move avoids duplicating every page.
        return std::move(layout_);
    }

private:
    QString textOf(const ReportItem &item, int row) const
    {
        switch (item.kind) {
        case ItemKind::Label: return item.text;
        // Header and footer bands pass row -1, so a field placed there prints as empty text.
        case ItemKind::Field: return row >= 0 ? rows_.text(row, item.field) : QString();
        case ItemKind::PrintDate:
            return FormatDateTime(item.format.isEmpty() ? moduleFormatSettings().shortDateFormat : item.format,
                                  options_.printDate);
        case ItemKind::PageNumber:
            // startPage appends the page before building its bands, so the size is the current
            // page's number. arg replaces only the lowest marker, leaving %2 for run to fill.
            return item.format.isEmpty() ? QString::number(layout_.pages.size()) : item.format.arg(layout_.pages.size());
        case ItemKind::Line: break;
        }
        return {};
    }

    PlacedItem place(const ReportItem &item, BandKind band, int row)
    {
        PlacedItem placed;
        placed.band = band;
        placed.row = row;
        placed.name = item.name;
        if (item.kind == ItemKind::Line) {
            placed.kind = PlacedItem::Kind::Line;
            placed.rect = QRectF(item.left, item.top, item.width, 0);
            placed.lineWeight = item.lineWeight;
            return placed;
        }
        const TextMetrics &metrics = measurer_.metrics(item.font);
        const QString text = textOf(item, row);
        if (item.wordWrap && item.width > 0) {
            placed.lines = metrics.wrap(text, item.width);
        } else {
            // A text that does not wrap keeps to one line.
            placed.lines = QStringList{QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))
                                           .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                           .replace(QLatin1Char('\r'), QLatin1Char(' '))};
            placed.clip = item.width > 0;
        }
        placed.awaitsPageCount = item.kind == ItemKind::PageNumber && !item.format.isEmpty();
        placed.font = item.font;
        placed.alignment = item.alignment;
        placed.lineHeight = metrics.lineHeight();
        placed.ascent = metrics.ascent();
        const double width = item.width > 0 ? item.width : metrics.width(placed.lines.value(0));
        // An empty list of lines still takes the height of one line.
        placed.rect = QRectF(item.left, item.top, width, placed.lineHeight * double(std::max<qsizetype>(1, placed.lines.size())));
        return placed;
    }

    // Only wrapped items can raise the height above the design value. In a 5 mm band, three 4 mm
    // lines starting at 1 mm end at 13 mm, so the band becomes 13 mm high.
    BandInstance instance(const Band &band, BandKind kind, int row)
    {
        BandInstance out;
        out.height = band.height;
        for (const ReportItem &item : band.items) {
            out.items.push_back(place(item, kind, row));
            if (item.wordWrap)
                out.height = std::max(out.height, bottomOf(out.items.back()));
        }
        return out;
    }

    void put(const BandInstance &band, BandKind kind, int row, double top)
    {
        LaidOutPage &page = layout_.pages.back();
        page.bands.push_back({kind, row, top, band.height});
        // Copied on purpose: the instance is const, and the copy is shifted and then moved into
        // the page.
        for (PlacedItem item : band.items) {
            item.rect.translate(definition_->page.marginLeft, top);
            page.items.push_back(std::move(item));
        }
    }

    void startPage()
    {
        LaidOutPage page;
        page.number = int(layout_.pages.size()) + 1;
        layout_.pages.push_back(std::move(page));
        const PageSetup &setup = definition_->page;
        put(instance(definition_->header, BandKind::Header, -1), BandKind::Header, -1, setup.marginTop);
        detailTop_ = setup.marginTop + definition_->header.height;
        // The detail area ends where the footer begins. With the default page and a 10 mm footer
        // that is 296.863 - 19.05 - 10 = 267.813 mm.
        detailBottom_ = setup.paperHeight - setup.marginBottom - definition_->footer.height;
        // The footer's place does not depend on the rows, so it is put now and comes before the
        // detail bands in the page's lists.
        put(instance(definition_->footer, BandKind::Footer, -1), BandKind::Footer, -1, detailBottom_);
        y_ = detailTop_;
    }

    // Loops until the whole row is placed. Each pass either puts it, moves it to a fresh page, or
    // puts a part and carries on with the rest.
    void placeDetail(BandInstance band, int row)
    {
        for (;;) {
            const double available = detailBottom_ - y_;
            if (band.height <= available + tolerance) {
                put(band, BandKind::Detail, row, y_);
                y_ += band.height;
                return;
            }
            // Only a page already in use is left behind. On an untouched page a new one would
            // offer no more room under the same definition, and the loop would not end, so the
            // band is split instead.
            if (y_ > detailTop_ + tolerance) {  // the page holds rows already: try a fresh one
                startPage();
                continue;
            }
            BandInstance rest = split(band, available);
            put(band, BandKind::Detail, row, y_);
            // All items fitted and only the band's design height was too large, so the rest of the
            // page counts as used.
            if (rest.items.empty()) {
                y_ = detailBottom_;
                return;
            }
            startPage();
            band = std::move(rest);
        }
    }

    // Keeps in `band` what fits `available` and returns the rest, whose wrapped text continues at
    // the top of its items. Always keeps something, so a page too small for a line still advances.
    static BandInstance split(BandInstance &band, double available)
    {
        BandInstance rest;
        std::vector<PlacedItem> kept;
        for (PlacedItem &item : band.items) {
            if (bottomOf(item) <= available + tolerance) {
                kept.push_back(std::move(item));
                continue;
            }
            // Whole lines that fit below the item's top: with 20 mm available, a top of 2 mm and 4
            // mm lines, 18 / 4 gives 4. Lines and single-line texts are not divided.
            const qsizetype fitting = item.kind == PlacedItem::Kind::Text && item.lines.size() > 1
                                          ? qsizetype(std::floor((available - item.rect.top()) / item.lineHeight + tolerance))
                                          : 0;
            if (fitting > 0) {
                PlacedItem head = item;
                head.lines = item.lines.mid(0, fitting);
                head.rect.setHeight(item.lineHeight * double(fitting));
                // The remainder keeps its original top, so it continues at the same offset within
                // the band on the next page.
                item.lines = item.lines.mid(fitting);
                item.rect.setHeight(item.lineHeight * double(item.lines.size()));
                kept.push_back(std::move(head));
            }
            rest.items.push_back(std::move(item));
        }
        // Nothing fitted, so one line, or the whole first item if it cannot be divided, is kept
        // even though it overruns the space. Each page thus uses up some content and placeDetail
        // finishes.
        if (kept.empty() && !rest.items.empty()) {
            PlacedItem &first = rest.items.front();
            if (first.lines.size() > 1) {
                PlacedItem head = first;
                head.lines = first.lines.mid(0, 1);
                head.rect.setHeight(first.lineHeight);
                first.lines = first.lines.mid(1);
                first.rect.setHeight(first.lineHeight * double(first.lines.size()));
                kept.push_back(std::move(head));
            } else {
                kept.push_back(std::move(first));
                rest.items.erase(rest.items.begin());
            }
        }
        band.items = std::move(kept);
        band.height = available;
        // The rest is as high as its remaining items need; the design height is not applied again.
        for (const PlacedItem &item : rest.items)
            rest.height = std::max(rest.height, bottomOf(item));
        return rest;
    }

    const ReportDefinition *definition_ = nullptr;
    const RowSource &rows_;
    const LayoutOptions &options_;
    Measurer measurer_;
    ReportLayout layout_;
    // Paper coordinates in millimetres for the current page; y_ is where the next detail band
    // starts.
    double detailTop_ = 0;
    double detailBottom_ = 0;
    double y_ = 0;
};

} // namespace

ReportLayout layOut(const ReportDefinition &definition, const RowSource &rows, const LayoutOptions &options)
{
    return Layouter(rows, options).run({&definition});
}

ReportLayout layOut(const std::vector<ReportDefinition> &definitions, const RowSource &rows, const LayoutOptions &options)
{
    // Holds pointers into the caller's vector, which stays alive for the whole run.
    std::vector<const ReportDefinition *> all;
    for (const ReportDefinition &definition : definitions)
        all.push_back(&definition);
    return Layouter(rows, options).run(all);
}

} // namespace platform::report
