/*
 * Builds the search controls in one grid and turns their state into a SearchFilter. The operator
 * list is filled once by the constructor, while the column list is refilled through setColumns for
 * each statement. Both selectors turn a bad index into no selection, which filter() then reports
 * as empty text.
 */
#include "lookup/search_panel.h"

#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace lookup {

SearchPanel::SearchPanel(const QStringList &operators, CaseButtons placement, QWidget *parent)
    : QFrame(parent),
      ComboBox1(new QComboBox(this)),
      ComboBox2(new QComboBox(this)),
      Word_Search(new QLineEdit(this)),
      RadioMaiuscula(new QRadioButton(QStringLiteral("&Maiúsculas"), this)),
      RadioMinuscula(new QRadioButton(QStringLiteral("Mi&núsculas"), this)),
      RadioIdentico(new QRadioButton(QStringLiteral("&Idêntico"), this)),
      grid_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    ComboBox1->setMinimumWidth(140);
    ComboBox2->addItems(operators);
    ComboBox2->setMinimumWidth(90);
    Word_Search->setMinimumWidth(160);
    RadioMaiuscula->setChecked(true);  // the three buttons are exclusive as siblings

    auto *cases = new QBoxLayout(placement == CaseButtons::Beside ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    cases->setSpacing(placement == CaseButtons::Beside ? 0 : 12);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    cases->addStretch(1);
    grid_->setContentsMargins(4, 4, 4, 4);
    grid_->addWidget(ComboBox1, 0, 0);
    grid_->addWidget(ComboBox2, 0, 1);
    grid_->addWidget(Word_Search, 0, 2);
    grid_->setColumnStretch(2, 1);
    // Beside uses a fourth column in row 0; Below puts the buttons in row 1 across columns 0 to 2.
    if (placement == CaseButtons::Beside)
        grid_->addLayout(cases, 0, 3);
    else
        grid_->addLayout(cases, 1, 0, 1, 3);
}

void SearchPanel::addTrailing(QWidget *control)
{
    control->setParent(this);
    // columnCount() is the first free column: 4 with Beside, 3 with Below. A further control lands
    // to the right of the previous one.
    grid_->addWidget(control, 0, grid_->columnCount());
}

LetterCase SearchPanel::letterCase() const
{
    if (RadioMinuscula->isChecked())
        return LetterCase::Lower;
    if (RadioIdentico->isChecked())
        return LetterCase::Identical;
    // Upper is also the answer when no button is checked, matching the default of SearchFilter.
    return LetterCase::Upper;
}

SearchFilter SearchPanel::filter() const
{
    // The values fill SearchFilter by position, so this order must follow its fields; swapped
    // strings would still compile.
    return {ComboBox1->currentText(), ComboBox2->currentText(), letterCase(), Word_Search->text()};
}

void SearchPanel::setColumns(const QStringList &names, int selected)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // Filling an empty combo box selects its first entry by itself, so -1 has to be set
    // explicitly. With four names, 3 picks the last and 4 selects none; FilterLine then raises
    // instead of searching an unintended column.
    ComboBox1->setCurrentIndex(selected >= 0 && selected < names.size() ? selected : -1);
}

void SearchPanel::selectOperator(int index)
{
    // With no entry selected the operator text is empty, which Predicado rejects.
    ComboBox2->setCurrentIndex(index >= 0 && index < ComboBox2->count() ? index : -1);
}

} // namespace lookup
