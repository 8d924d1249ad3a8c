#pragma once
// The row indicator of a table: a narrow vertical header that marks the current row with a
// triangle. Fixed row heights, so a list of any length costs the same to lay out.
#include <QHeaderView>
#include <QPointer>
#include <optional>

class QTableView;

namespace platform::ui {

class RowIndicatorHeader final : public QHeaderView {
public:
    static constexpr int Width = 14;

    explicit RowIndicatorHeader(QTableView *table);
    void setColors(std::optional<QColor> background, std::optional<QColor> mark);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QPointer<QTableView> table_;
    std::optional<QColor> background_;
    std::optional<QColor> mark_;
};

} // namespace platform::ui
