#include "lookup/control_menu.h"

#include "platform/ui/error_hook.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace lookup {

QList<QKeySequence> enterKeys() { return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter | Qt::KeypadModifier)}; }

ControlMenu::ControlMenu(QWidget *control) : QObject(control), control_(control), menu_(new QMenu(control))
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->exec(control_->mapToGlobal(pos)); });
    // Keys go to the focused control, which may be any child of `control`.
    qApp->installEventFilter(this);
}

ControlMenu::~ControlMenu() { qApp->removeEventFilter(this); }

QAction *ControlMenu::addItem(const QString &caption, const QList<QKeySequence> &keys, std::function<void()> handler)
{
    // The key is written into the caption's shortcut column only: registering it as a shortcut would
    // make it collide with the window's items of the same key.
    QString text = caption;
    if (!keys.isEmpty())
        text += QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
    auto *action = menu_->addAction(text);
    connect(action, &QAction::triggered, this, platform::ui::guarded(std::move(handler)));
    items_.append({action, keys});
    return action;
}

bool ControlMenu::focusInside() const
{
    QWidget *focus = QApplication::focusWidget();
    return control_ && focus && control_->isVisible() && (focus == control_ || control_->isAncestorOf(focus));
}

QAction *ControlMenu::itemFor(const QKeyEvent &event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const Item &item : items_)
        if (item.action->isEnabled() && item.keys.contains(pressed))
            return item.action;
    return nullptr;
}

bool ControlMenu::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!keyEvent || watched != QApplication::focusWidget() || !focusInside())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QAction *action = itemFor(*key);
    if (!action)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key: the window's shortcuts stay quiet and the key press comes here.
        key->accept();
        return true;
    }
    action->trigger();
    return true;
}

} // namespace lookup
