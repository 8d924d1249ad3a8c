#pragma once
// Toolbar strip and its buttons as the base windows use them: flat buttons with a picture above a
// bold navy caption, not taking the focus (clicking one leaves the focus where it was), placed left
// to right in the order added.
#include <QIcon>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

namespace platform::ui {

class ToolButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 65;
    static constexpr int DefaultHeight = 26;

    // `caption` may carry a '&' mnemonic ("&Sair": Alt+S clicks it).
    explicit ToolButton(const QString &caption, QWidget *parent = nullptr);
    ToolButton(const QString &caption, const QIcon &picture, QWidget *parent = nullptr);
};

// An empty gap between groups of buttons.
class ToolDivider : public QWidget {
    Q_OBJECT
public:
    explicit ToolDivider(int width = 8, QWidget *parent = nullptr);
};

class ToolBar : public QWidget {
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent = nullptr);
    // Appends a control after the ones already there; the bar takes it as its child.
    void addControl(QWidget *control);
    int controlCount() const;
    QWidget *control(int index) const;

private:
    QHBoxLayout *layout_;
};

} // namespace platform::ui
