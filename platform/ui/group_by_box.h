#pragma once
// The strip above a grid's headers where the user drops a column header to group the rows by it.
// It tells what to do while the rows are not grouped, and names the grouping (with a button that
// ends it) while they are. Main (UI) thread only.
#include "platform/ui/grid_styles.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace platform::ui {

class GroupByBox : public QWidget {
    Q_OBJECT
public:
    explicit GroupByBox(QWidget *parent = nullptr);

    // Empty: not grouped.
    void showGrouping(const QString &caption);
    void setStyle(const GridStyle &style);
    QString text() const;
    QToolButton *ungroupButton() const { return ungroup_; }

signals:
    void ungroupClicked();

private:
    QLabel *label_;
    QToolButton *ungroup_;
};

} // namespace platform::ui
