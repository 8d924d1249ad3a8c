#pragma once
// A date edit: masked input dd/mm/yyyy, no time part, and a drop-down calendar. An empty field (or
// one that holds no valid date) reads as day 0. Leaving the field with an incomplete or impossible
// date beeps and restores the last valid date. entered() and exited() follow the focus moving
// between controls (not the window being activated). Main (UI) thread only.
#include "platform/core/datetime.h"

#include <QLineEdit>

class QCalendarWidget;

namespace platform::ui {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // Day 0 when empty or invalid.
    DateTime date() const;
    // Day 0 (or less) empties the field; the time of day is dropped.
    void setDate(DateTime date);

    // Select the whole text on entry (default on).
    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool on) { autoSelect_ = on; }

    void showCalendar();

signals:
    void entered();
    void exited();
    void dateChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static DateTime parse(const QString &text);
    void emitGuarded(void (DateEdit::*signal)());

    DateTime lastValid_;
    QCalendarWidget *calendar_ = nullptr;
    bool autoSelect_ = true;
    bool entered_ = false;
};

} // namespace platform::ui
