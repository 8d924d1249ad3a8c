#include "platform/ui/form.h"

#include "platform/ui/error_hook.h"
#include "platform/ui/key_char.h"
#include "platform/ui/window_placement.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace platform::ui {

// The application filter sees a key before the focused control does: for the key preview and for
// the keys typed in an open drop-down list.
Form::Form(QWidget *parent) : QDialog(parent) { qApp->installEventFilter(this); }

Form::~Form() { qApp->removeEventFilter(this); }

ModalResult Form::showModal()
{
    modalResult_ = ModalResult::None;
    const int code = exec();
    // A window closed without a result (close button, close()) ends as Cancel.
    if (modalResult_ == ModalResult::None)
        modalResult_ = code == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
    return modalResult_;
}

void Form::setModalResult(ModalResult result)
{
    if (result == ModalResult::None) {
        modalResult_ = result;
        return;
    }
    done(int(result));
}

void Form::done(int result)
{
    // QDialog's own codes: Rejected (0) from close() and reject(), Accepted (1) from accept().
    modalResult_ = result == QDialog::Rejected ? ModalResult::Cancel : ModalResult(result);
    QDialog::done(result);
}

void Form::setKeyPreview(bool on)
{
    keyPreview_ = on;
}

void Form::setPopupMenu(QMenu *menu)
{
    if (popupMenu_) {
        popupMenu_->removeEventFilter(this);
        for (QAction *action : popupMenu_->actions())
            removeAction(action);
    }
    popupMenu_ = menu;
    if (!menu)
        return;
    addActions(menu->actions());
    menu->installEventFilter(this);
}

void Form::formKeyPress(QChar &) {}

void Form::formShow() {}

void Form::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    QDialog::setVisible(visible);
    if (showing && isVisible())
        guardedCall([this] { formShow(); });
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && centredOnScreen_)
        centreOnScreen();
}

void Form::centreOnScreen() { centreWindowOnScreen(*this); }

void Form::keyPressEvent(QKeyEvent *event)
{
    // Esc closes only through the window's own menu item, never by the dialog's default.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::contextMenuEvent(QContextMenuEvent *event)
{
    if (popupMenu_ && !popupMenu_->actions().isEmpty())
        popupMenu_->exec(event->globalPos());
    else
        QDialog::contextMenuEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, the key goes on to the list as a key press; the window's shortcuts (Esc
        // closing the window) never see it.
        if (inOpenList(watched))
            event->accept();
        break;
    case QEvent::KeyPress:
        if (keyPreview_ && previewKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::ActionAdded:
        if (watched == popupMenu_)
            addAction(static_cast<QActionEvent *>(event)->action());
        break;
    case QEvent::ActionRemoved:
        if (watched == popupMenu_)
            removeAction(static_cast<QActionEvent *>(event)->action());
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// A drop-down list is a pop-up window of its own, made by a control of this window. Menus are left
// alone: their items' shortcuts are theirs.
bool Form::inOpenList(QObject *receiver) const
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup || !receiver->isWidgetType() || qobject_cast<QMenu *>(popup) || !popup->parentWidget() ||
        popup->parentWidget()->window() != this)
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    return widget == popup || popup->isAncestorOf(widget);
}

bool Form::previewKey(QObject *receiver, QKeyEvent *event)
{
    // A key event travels from the focused control up to its parents; preview it once, on its way
    // to the focused control of this window.
    if (!receiver->isWidgetType() || receiver != QApplication::focusWidget())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    if (widget->window() != this)
        return false;
    QChar key = keyEventChar(*event);
    if (key.isNull())
        return false;
    const bool completed = guardedCall([&] { formKeyPress(key); });
    return !completed || key.isNull();
}

} // namespace platform::ui
