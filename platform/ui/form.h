#pragma once
// The platform's form: a top-level window of the module, shown modally (a nested event loop that
// ends with a modal result) or modelessly.
//
// - Modal result: setModalResult() with anything but None ends a modal showing; closing the window
//   while it is shown modally ends it with Cancel.
// - Key preview: when on, formKeyPress() sees every character typed anywhere in the window before
//   the focused control does, and may clear it (the control then never sees the key).
// - Pop-up menu: the window's context menu; its items' shortcuts work wherever the focus is inside
//   the window, unless the focused control claims the key itself.
// - formShow() runs, guarded, each time the window is shown: once it is on screen (and, for a
//   modal showing, blocks the other windows), so that a statement it runs in the background
//   shows its busy panel and can be cancelled.
// - Centred on the screen: each showing places the window in the middle of the available area of
//   the screen it is on, whatever its owner (a hidden owner would otherwise pull it to the corner).
// - Open drop-down lists: a key typed while a control of the window shows its list (a combo box's)
//   belongs to the list, never to the window's shortcuts; Esc there closes the list only.
// Esc does nothing by itself (a plain dialog would close): a window that closes on Esc gives a
// pop-up menu item that shortcut.
// Main (UI) thread only.
#include <QDialog>
#include <QMenu>
#include <QPointer>

namespace platform::ui {

enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shows the window modally and returns how it ended.
    ModalResult showModal();
    ModalResult modalResult() const { return modalResult_; }
    // Anything but None ends a modal showing with that result.
    void setModalResult(ModalResult result);

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

    QMenu *popupMenu() const { return popupMenu_; }
    // The menu stays owned by the caller (normally a child of the window). Its items, also those
    // added later, become shortcuts of the whole window.
    void setPopupMenu(QMenu *menu);

    // The design's client area.
    void setClientSize(int width, int height) { resize(width, height); }

    bool centredOnScreen() const { return centredOnScreen_; }
    void setCentredOnScreen(bool on) { centredOnScreen_ = on; }

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    // Key preview: `key` is the character typed (see key_char.h); clearing it swallows the key.
    virtual void formKeyPress(QChar &key);
    // Runs each time the window is shown.
    virtual void formShow();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool previewKey(QObject *receiver, QKeyEvent *event);
    void centreOnScreen();
    bool inOpenList(QObject *receiver) const;

    QPointer<QMenu> popupMenu_;
    ModalResult modalResult_ = ModalResult::None;
    bool keyPreview_ = false;
    bool centredOnScreen_ = false;
};

} // namespace platform::ui
