#pragma once
// The page model of the text printer: a grid of lines and columns per page, and the items printed
// on it in print order. Every output (painted pages, ESC/P bytes, the item listing) reads this
// model and nothing else.
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace platform::print {

// Character pitch in characters per inch.
enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

enum class LinesPerInch { Six = 6, Eight = 8 };

enum class FontStyle { Plain, Bold };

enum class Orientation { Portrait, Landscape };

// Paper margins in millimetres, around the grid.
struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

// The page grid and appearance a document was opened with.
struct PageSetup {
    LinesPerInch linesPerInch = LinesPerInch::Six;
    Pitch defaultPitch = Pitch::Cpi10; // also the width of one grid column
    int linesPerPage = 66;
    int columnsPerLine = 80;
    FontStyle defaultStyle = FontStyle::Plain;
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    QString title; // document name for the spooler and the PDF
};

// One printed text. `column` is where its first character stands, right-aligned items included.
struct PrintItem {
    int page = 1; // 1-based
    int line = 1;
    int column = 1;
    std::optional<Pitch> pitch; // nullopt: the document's default font
    QString text;
};

// "default", "10", "12", "17" or "20".
QString fontName(const std::optional<Pitch> &pitch);

// The pitch an item actually prints at.
inline Pitch effectivePitch(const PrintItem &item, const PageSetup &setup)
{
    return item.pitch.value_or(setup.defaultPitch);
}

// A document of one or more pages. Items are appended to the last page only, so the items of a page
// are contiguous and pages come in order.
class PrintDocument {
public:
    PrintDocument() = default;
    explicit PrintDocument(PageSetup setup) : setup_(std::move(setup)) {}

    const PageSetup &setup() const { return setup_; }
    int pageCount() const { return int(pageStarts_.size()); }
    const std::vector<PrintItem> &items() const { return items_; }
    // The items of `page` (1-based) in print order; empty for a page outside the document.
    std::span<const PrintItem> pageItems(int page) const;

    void addItem(int line, int column, std::optional<Pitch> pitch, QString text);
    void addPage() { pageStarts_.push_back(items_.size()); }

private:
    PageSetup setup_;
    std::vector<PrintItem> items_;
    std::vector<std::size_t> pageStarts_{0};
};

} // namespace platform::print
