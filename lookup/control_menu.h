#pragma once
// A control's own context menu: a right click on the control (or inside it) opens it, and its
// items' shortcuts work while the focus is inside the control, before the window's own shortcuts
// (the control claims the key, so a window item with the same key does not fire). Items run their
// handler inside the error guard. Main (UI) thread only.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace lookup {

class ControlMenu : public QObject {
public:
    explicit ControlMenu(QWidget *control);
    ~ControlMenu() override;

    // Adds an item; `keys` may be empty. The shortcut is shown in the menu and claimed while the
    // focus is inside the control.
    QAction *addItem(const QString &caption, const QList<QKeySequence> &keys, std::function<void()> handler);
    QMenu *menu() const { return menu_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QAction *action;
        QList<QKeySequence> keys;
    };
    QAction *itemFor(const QKeyEvent &event) const;
    bool focusInside() const;

    QPointer<QWidget> control_;
    QMenu *menu_;
    QList<Item> items_;
};

// The keys the desktop platform calls Enter: Return and the keypad's Enter.
QList<QKeySequence> enterKeys();

} // namespace lookup
