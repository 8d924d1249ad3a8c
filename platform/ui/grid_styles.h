#pragma once
// Styles of the table views: a style is an optional background colour, text colour and font; a
// style sheet assigns one style to each part of a view. A part without a value falls back to the
// view's palette and font (for even and odd rows: to the content style).
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <optional>

namespace platform::ui {

struct GridStyle {
    std::optional<QColor> color;      // background
    std::optional<QColor> textColor;
    std::optional<QFont> font;
};

struct GridStyleSheet {
    QString caption;
    GridStyle background;   // the empty area of the view
    GridStyle content;      // data cells
    GridStyle contentEven;  // rows 0, 2, 4, ... (view order)
    GridStyle contentOdd;   // rows 1, 3, 5, ...
    GridStyle selection;    // the selected row while the view has the focus
    GridStyle inactive;     // the selected row while it has not
    GridStyle footer;
    GridStyle header;
    GridStyle bandHeader;
    GridStyle indicator;
    GridStyle group;
    GridStyle groupByBox;
    GridStyle preview;
};

// The predefined "Windows Standard" sheets: for a plain table view, and for a banded table view
// (the same assignments plus the band headers).
GridStyleSheet windowsStandardTableSheet();
GridStyleSheet windowsStandardBandedSheet();

// Named style sheets a window keeps for its views.
class StyleRepository {
public:
    GridStyleSheet &add(const QString &name, const GridStyleSheet &sheet);
    // Null when there is none of that name.
    const GridStyleSheet *find(const QString &name) const;

private:
    QMap<QString, GridStyleSheet> sheets_;
};

} // namespace platform::ui
