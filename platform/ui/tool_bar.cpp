/*
 * Builds flat buttons with the caption under the picture, fixed-width gaps, and the strip that
 * lines them up. The strip's layout keeps a stretch as its last item: the constructor adds it,
 * addControl inserts in front of it, and the count and lookup leave it out.
 */
#include "platform/ui/tool_bar.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace platform::ui {
namespace {

const QColor navy(0, 0, 128);

} // namespace

ToolButton::ToolButton(const QString &caption, QWidget *parent) : ToolButton(caption, QIcon(), parent) {}

ToolButton::ToolButton(const QString &caption, const QIcon &picture, QWidget *parent) : QToolButton(parent)
{
    setText(caption);
    setToolTip(QString());
    setIcon(picture);
    setAutoRaise(true);  // flat
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::NoFocus);
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPointSize(8);
    captionFont.setBold(true);
    setFont(captionFont);
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, navy);
    pal.setColor(QPalette::WindowText, navy);
    setPalette(pal);
    setFixedSize(DefaultWidth, DefaultHeight);
    // The picture takes what the caption leaves of the button's height.
    const int pictureSide = qMax(8, DefaultHeight - QFontMetrics(captionFont).height() - 4);
    setIconSize(QSize(pictureSide, pictureSide));
}

ToolDivider::ToolDivider(int width, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(width);
    setFocusPolicy(Qt::NoFocus);
}

ToolBar::ToolBar(QWidget *parent) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch(1);
}

void ToolBar::addControl(QWidget *control)
{
    // Before the trailing stretch.
    layout_->insertWidget(layout_->count() - 1, control, 0, Qt::AlignVCenter);
}

// The stretch is not a control: an empty bar holds one layout item and reports 0.
int ToolBar::controlCount() const { return layout_->count() - 1; }

QWidget *ToolBar::control(int index) const
{
    // An index equal to controlCount() would land on the stretch, so it gets null like any other
    // index out of range.
    if (index < 0 || index >= controlCount())
        return nullptr;
    return layout_->itemAt(index)->widget();
}

} // namespace platform::ui
