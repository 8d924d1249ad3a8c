/*
 * Offers three quick filters and gathers their state into one LoadQuickFilter. A change in any
 * control is passed on as filterChanged, which carries no data, so the receiver calls filter() to
 * read the new state.
 */
#include "loads/inquiry_analysis_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace loads {

InquiryAnalysisBar::InquiryAnalysisBar(QWidget *parent)
    : QWidget(parent), transport(new QComboBox(this)), onlyWithDifference(new QCheckBox(QStringLiteral("Só com diferença"), this)),
      onlyWithoutCte(new QCheckBox(QStringLiteral("Sem CT-e"), this))
{
    setObjectName(QStringLiteral("InquiryAnalysisBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Transporte"), this));
    // The item's data is the transport's text in the list; the first item filters nothing.
    transport->addItem(QStringLiteral("<Todos>"), QString());
    // The filter compares this text with the list's own for equality, so a changed accent or
    // letter would match no row.
    for (const char *kind : {"Próprio", "Terceiros"})
        transport->addItem(QString::fromUtf8(kind), QString::fromUtf8(kind));
    layout->addWidget(transport);
    layout->addSpacing(12);
    layout->addWidget(onlyWithDifference);
    layout->addWidget(onlyWithoutCte);
    layout->addStretch();
    // Connected after the items are added, since the first addItem changes the current index and
    // would already emit filterChanged.
    connect(transport, &QComboBox::currentIndexChanged, this, &InquiryAnalysisBar::filterChanged);
    connect(onlyWithDifference, &QCheckBox::toggled, this, &InquiryAnalysisBar::filterChanged);
    connect(onlyWithoutCte, &QCheckBox::toggled, this, &InquiryAnalysisBar::filterChanged);
}

LoadQuickFilter InquiryAnalysisBar::filter() const
{
    // Filled by position: the order must follow the fields of LoadQuickFilter.
    return {transport->currentData().toString(), onlyWithDifference->isChecked(), onlyWithoutCte->isChecked()};
}

} // namespace loads
