/*
 * Builds the common frame of the base windows: a white strip 37 pixels high with the toolbar in
 * it, and the client area below. The constructor sets title, font, colours and fixed size first,
 * then fills the strip from top to bottom and adds the client area last.
 */
#include "framework/global_form5.h"

#include <QVBoxLayout>

namespace {

// A height of 0 leaves the height open. Without the auto-fill a plain child widget would show its
// parent's background instead of the white.
QWidget *whitePanel(QWidget *parent, int height)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    if (height > 0)
        panel->setFixedHeight(height);
    return panel;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : platform::ui::Form(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    // Single-line fixed border; descendants make it sizeable.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // This fixes the minimum and the maximum size alike, so a sizeable descendant must lift both,
    // as TF_Single_Form5 does.
    setFixedSize(398, 210);
    setCentredOnScreen(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = whitePanel(this, 37);
    auto *toolLayout = new QVBoxLayout(Panel_ToolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, 5);
    ToolBar1 = new platform::ui::ToolBar(Panel_ToolBar);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setPalette(Panel_ToolBar->palette());
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    toolLayout->addWidget(Panel_TopToolBar);
    // The toolbar takes what the two fixed rows leave: 37 - 5 - 3 = 29 pixels.
    toolLayout->addWidget(ToolBar1, 1);
    toolLayout->addWidget(Bevel_Panel);

    Panel_Separator_1 = whitePanel(ToolBar1, 0);
    Panel_Separator_1->setFixedSize(1, 26);
    // Added here so that it stands before the buttons that descendants add in their own
    // constructors.
    ToolBar1->addControl(Panel_Separator_1);

    clientArea_ = new QWidget(this);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(clientArea_, 1);
}

TF_Global_Form5::~TF_Global_Form5() = default;
