#pragma once
// TF_Global_Form5: the root of the base windows, centred on the screen. A white toolbar strip
// across the top (a top margin, the toolbar ToolBar1 and a bottom line) above the client area
// where descendants place their controls. Descendants add their toolbar buttons after the
// inherited ones.
#include "platform/ui/form.h"
#include "platform/ui/tool_bar.h"

#include <QFrame>

class TF_Global_Form5 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    // Components, in declaration order.
    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    platform::ui::ToolBar *ToolBar1;
    QFrame *Bevel_Panel;
    QWidget *Panel_Separator_1;

    // The area below the toolbar; descendants give it a layout and their controls.
    QWidget *clientArea() const { return clientArea_; }

private:
    QWidget *clientArea_;
};
