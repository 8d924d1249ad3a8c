#pragma once
// TF_Consult_Form5: the inquiry base window. Adds the maximise box, the inquiry toolbar ("&Localizar",
// "&Detalhes", "&Imprime", a hidden "&Gráfico"), the base step of the search and title-click sorting
// of classic data grids over SQL queries (CliqueTitulo).
#include "framework/single_form5.h"

#include <QStringList>

namespace platform::ui {
class DBGridColumn;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    // Components, in declaration order (left to right on the toolbar: B_Sair, ToolButton1,
    // B_Localiza, b_detalhe, b_imprime, b_grafico). The print dialog of the design goes through the
    // platform services instead of a component.
    platform::ui::ToolDivider *ToolButton1;
    platform::ui::ToolButton *b_detalhe;
    platform::ui::ToolButton *b_grafico;
    platform::ui::ToolButton *b_imprime;
    platform::ui::ToolButton *B_Localiza;

    // The search. The base step takes the focus away from the active control, so that its exit
    // handler runs first; descendants override it and call the base first.
    virtual void B_LocalizaClick();

    // Title-click handler for classic data grids over an SQL query: sorts by the clicked column by
    // rewriting the statement's sort part and reopening it. Errors of the reopening propagate (the
    // query then stays closed); the busy cursor is restored in any case.
    void CliqueTitulo(platform::ui::DBGridColumn &column);
};

// The statement CliqueTitulo runs: everything from the last line holding the ORDER BY marker on is
// replaced (a marker only on line 0 counts as none, and then the WHERE marker is appended first),
// followed by the marker and ORDER BY the double-quoted field name.
QStringList sortedByColumnStatement(const QStringList &statement, const QString &fieldName);
