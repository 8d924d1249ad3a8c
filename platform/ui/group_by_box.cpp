/*
 * A label and a button in one row, switched by showGrouping() between a hint and the grouping's
 * name. The button only emits ungroupClicked(): the strip stays as it is until showGrouping() is
 * called again.
 */
#include "platform/ui/group_by_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace platform::ui {

GroupByBox::GroupByBox(QWidget *parent) : QWidget(parent), label_(new QLabel(this)), ungroup_(new QToolButton(this))
{
    setObjectName(QStringLiteral("GroupByBox"));
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(label_);
    layout->addWidget(ungroup_);
    layout->addStretch();
    ungroup_->setText(QStringLiteral("✕"));
    ungroup_->setToolTip(QStringLiteral("Desagrupar"));
    ungroup_->setAutoRaise(true);
    // A click here leaves the keyboard focus where it was.
    ungroup_->setFocusPolicy(Qt::NoFocus);
    connect(ungroup_, &QToolButton::clicked, this, &GroupByBox::ungroupClicked);
    showGrouping(QString());
}

// An empty caption means not grouped, so it brings back the hint and hides the button.
void GroupByBox::showGrouping(const QString &caption)
{
    label_->setText(caption.isEmpty() ? QStringLiteral("Arraste o cabeçalho de uma coluna para cá para agrupar por ela")
                                      : QStringLiteral("Agrupado por: %1").arg(caption));
    ungroup_->setVisible(!caption.isEmpty());
}

// Parts the style leaves unset keep their current value, so an earlier style's colour or font
// stays until another replaces it.
void GroupByBox::setStyle(const GridStyle &style)
{
    QPalette colours = palette();
    if (style.color)
        colours.setColor(QPalette::Window, *style.color);
    if (style.textColor)
        colours.setColor(QPalette::WindowText, *style.textColor);
    setPalette(colours);
    label_->setPalette(colours);
    if (style.font)
        label_->setFont(*style.font);
}

QString GroupByBox::text() const { return label_->text(); }

} // namespace platform::ui
