#pragma once
// The search panel of the match-mode lookup dialogs: the column list, the operator list, the value
// box and the three letter-case buttons. It only collects the user's choice; the statement is
// built from it by lookup_statements.h.
#include "lookup/lookup_statements.h"

#include <QFrame>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace lookup {

class SearchPanel : public QFrame {
    Q_OBJECT
public:
    // Beside: letter-case buttons stacked at the right of the boxes; Below: in a row under them.
    enum class CaseButtons { Beside, Below };

    SearchPanel(const QStringList &operators, CaseButtons placement, QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // search column, pick-only
    QComboBox *ComboBox2;  // operator, pick-only
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;

    LetterCase letterCase() const;
    // The column and operator shown (empty when none is selected), the case mode and the value.
    SearchFilter filter() const;

    // Fills the column list and selects `selected` (-1: none).
    void setColumns(const QStringList &names, int selected);
    // Selects the operator entry `index` (-1 or out of range: none).
    void selectOperator(int index);
    // Places a control (a search button) after the value box.
    void addTrailing(QWidget *control);

private:
    QGridLayout *grid_;
};

} // namespace lookup
