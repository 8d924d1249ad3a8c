/*
 * Runs a configurable lookup that returns a list of values, from one row or from several ticked
 * ones. The caller fills parametrosPesquisa and calls Open, which opens the wrapped statement to
 * learn its columns, lays out the grid and search panel, and shows the window. formShow then runs
 * the first filtered search, and later searches rebuild the statement from the same parameters.
 * Ticks live in the SEL field of the fetched rows; collect reads them after confirmation, before
 * the query is closed and the parameters are cleared.
 */
#include "lookup/TF_PesquisaGlobal5Report.h"

#include "lookup/control_menu.h"
#include "lookup/lookup_grid.h"
#include "lookup/search_panel.h"
#include "platform/core/errors.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/services.h"
#include "platform/ui/tool_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

using platform::ui::FieldBinding;
using lookup::ReportLayout;

// Stands for both a ticked row in SEL and an active row in the flag column.
const QString SelectedValue = QStringLiteral("1");
constexpr int FirstColumnWidth = 50;  // the first display column is never narrower

// The parent must not be null, since its style supplies the icon. Without a focus policy the
// button leaves the focus where it was when clicked.
QToolButton *smallButton(const QString &hint, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Null becomes an empty text, so a null result still takes its place in the list.
QString textOf(const platform::Variant &value) { return value.isNull() ? QString() : value.asText(); }

} // namespace

// Panel1 has to be initialised before the combo boxes, word box and radio buttons, which are only
// shortcuts to the panel's own controls.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner)
    : lookup::LookupForm(owner),
      B_Localiza(new platform::ui::ToolButton(QStringLiteral("&Localizar"), this)),
      Panel1(new lookup::SearchPanel(lookup::operatorsPesquisa5(), lookup::SearchPanel::CaseButtons::Beside, this)),
      ComboBox1(Panel1->ComboBox1),
      ComboBox2(Panel1->ComboBox2),
      Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula),
      RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico),
      pnlAtivo(new QWidget(this)),
      chkAtivos(new QCheckBox(QStringLiteral("Ativos"), pnlAtivo)),
      chkInativos(new QCheckBox(QStringLiteral("Inativos"), pnlAtivo)),
      pnlMultiplasSelecao(new QWidget(this)),
      b_SelecionarTodos(smallButton(QStringLiteral("Selecionar Todos"), QStyle::SP_DialogYesButton, pnlMultiplasSelecao)),
      b_DesmarcarTodos(smallButton(QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton, pnlMultiplasSelecao)),
      b_InverterSelecao(smallButton(QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload, pnlMultiplasSelecao)),
      cxGrid1DBTableView1(new platform::ui::GridView(this)),
      PopupMenu1(new QMenu(this)),
      PopupMenu2(new lookup::ControlMenu(Word_Search))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    ToolBar1->addControl(B_Localiza);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setChecked(true);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));

    auto *active = new QHBoxLayout(pnlAtivo);
    active->setContentsMargins(4, 0, 4, 0);
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch(1);
    auto *selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(4, 0, 4, 0);
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch(1);
    body()->addWidget(Panel1);
    body()->addWidget(pnlAtivo);
    body()->addWidget(cxGrid1DBTableView1, 1);
    body()->addWidget(pnlMultiplasSelecao);

    // Ticking a row changes SEL in the fetched rows only.
    Query.setCachedUpdates(true);
    platform::ui::GridView &view = *cxGrid1DBTableView1;
    view.setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    view.setDataSource(&DataSource1);
    // The columns are created without fields and bound in applyLayout by view index, so the order
    // of these calls matters: the tick column is 0, the display columns follow, and grdAtivo has
    // to land on ReportLayout::FlagViewColumn.
    grdColunSelecionado = &view.addColumn(QStringLiteral("grdColunSelecionado"), FieldBinding(), QString(), 41);
    grdColunSelecionado->setCheckBox(SelectedValue, QStringLiteral("0"), true);
    grdColunSelecionado->setCustomizable(false);
    for (int i = 0; i < int(cxGrid1DBTableView1Columns.size()); ++i) {
        // Names are numbered from 2 because the tick column comes first: i = 0 gives
        // cxGrid1DBTableView1Column2, which is view column 1.
        auto &column = view.addColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i + 2), FieldBinding(), QString(),
                                      i == 0 ? FirstColumnWidth : 64);
        cxGrid1DBTableView1Columns[std::size_t(i)] = &column;
    }
    grdAtivo = &view.addColumn(QStringLiteral("grdAtivo"), FieldBinding());
    // Never shown to the user: the column only carries the flag that the cell drawing reads, so it
    // is also kept out of the header's list.
    grdAtivo->setVisible(false);
    grdAtivo->setCustomizable(false);
    for (int i = 0; i < view.columnCount(); ++i)
        view.column(i).setHeaderAlignment(Qt::AlignCenter);
    view.onCustomDrawCell = [this](platform::ui::GridCellDraw &cell) { cxGrid1DBTableView1CustomDrawCell(cell); };

    Localizar1 = addItem(PopupMenu1, QStringLiteral("&Localizar"), {QKeySequence(Qt::Key_F3)}, [this] { B_LocalizaClick(); });
    OK1 = addItem(PopupMenu1, QStringLiteral("OK"), lookup::enterKeys(), [this] { B_OKClick(); });
    Cancela1 = addItem(PopupMenu1, QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)}, [this] { B_CancelaClick(); });
    setPopupMenu(PopupMenu1);
    PopupMenu2->addItem(QStringLiteral("Localizar"), lookup::enterKeys(), [this] { Localizar2Click(); });

    lookup::moveIntoListOnDown(Word_Search, view.table());
    using platform::ui::guarded;
    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, guarded([this] { Word_SearchChange(); }));
    // clicked fires for the user's clicks but not for setChecked, so formShow can reset both boxes
    // without starting a search for each.
    connect(chkAtivos, &QCheckBox::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(&view, &platform::ui::GridView::dblClick, this, guarded([this] { cxGrid1DBTableView1DblClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, guarded([this] { b_InverterSelecaoClick(); }));
}

// Open calls this at its end, whatever the outcome, so the parameters have to be filled in again
// before the next Open.
void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

// Opens the statement without any filter, which gives Open the field names it needs for the
// layout.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query.close();
    Query.setSql(lookup::WrappedReportStatement(parametrosPesquisa.Sql));
    Query.open();
}

// Returns null when the user cancels or an error comes before the list is created. After a
// confirmation there is a list, possibly an empty one when no row was ticked.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<QStringList> picked;
    // Declared outside the try block, so the query stays open until collect has read the rows.
    QueryCloser closer{Query};
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        grdColunSelecionado->setVisible(multi);
        // The resolved name is written back because B_LocalizaClick reads it from the parameters
        // on every search. An empty name hides the active/inactive panel, and with it that
        // condition.
        parametrosPesquisa.nomeCampoAtivo = lookup::FlagColumnFor(parametrosPesquisa.nomeCampoAtivo, parametrosPesquisa.Sql);
        const QString flag = parametrosPesquisa.nomeCampoAtivo;
        pnlAtivo->setVisible(!flag.isEmpty());
        MontaConsulta();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->setEnabled(true);

        const lookup::ReportLayout layout = lookup::ReportLayoutFor(lookup::fieldNames(Query), flag, multi,
                                                                    int(parametrosPesquisa.DefaultField.asInteger()));
        // Without SEL the tick column would bind the first display column and ticks would overwrite it.
        if (multi && layout.selField < 0)
            throw platform::Error(QStringLiteral("A pesquisa de seleção múltipla precisa da coluna SEL."));
        // Kept for the handlers that tick rows and for collect. It can be negative when multiple
        // selection is off.
        selField_ = layout.selField;
        applyLayout(layout, flag, multi);
        // Fields and operator have to be in place before showModal, because the search started by
        // formShow already reads the panel's filter. DefaultOperator counts from 1: 1 selects
        // index 0.
        Panel1->setColumns(layout.entries, layout.selected);
        Panel1->selectOperator(int(parametrosPesquisa.DefaultOperator.asInteger()) - 1);

        if (showModal() == platform::ui::ModalResult::Ok) {
            picked = std::make_unique<QStringList>();
            collect(*picked);
        }
    } catch (const std::exception &error) {
        // Reported, not hidden: a caller that gets no list can not tell a failure from a cancel.
        platform::ui::handleException(error);
    }
    // Must come after collect, which still needs ResultField and the selection mode.
    LimpaParametros();
    return picked;
}

// Binds the fixed set of grid columns to the fields of the current statement. Open calls it once
// the query is open and before the window is shown.
void TF_PesquisaGlobal5Report::applyLayout(const lookup::ReportLayout &layout, const QString &flagColumn, bool multiSelect)
{
    platform::ui::GridView &view = *cxGrid1DBTableView1;
    for (int i = 0; i < ReportLayout::ViewColumns; ++i) {
        const int field = layout.viewField[std::size_t(i)];
        // A column without a field is unbound explicitly, or it would keep the binding of the
        // previous lookup.
        view.column(i).setBinding(field >= 0 ? FieldBinding::byPosition(field) : FieldBinding());
    }
    // Used when the layout gives the flag no position of its own: the field is then found by name.
    if (layout.viewField[ReportLayout::FlagViewColumn] < 0 && !flagColumn.isEmpty())
        grdAtivo->setBinding(FieldBinding::byName(flagColumn));
    // Starts at 1 and stops before the flag: the tick column's visibility is set in Open, and the
    // flag column stays hidden.
    for (int i = 1; i < ReportLayout::FlagViewColumn; ++i) {
        // A column without a display field is neither shown nor offered in the header's list.
        view.column(i).setVisible(layout.viewVisible[std::size_t(i)]);
        view.column(i).setCustomizable(layout.viewVisible[std::size_t(i)]);
    }
    // An empty caption would show the field's name: the check box column has no title.
    if (multiSelect)
        grdColunSelecionado->setCaption(QStringLiteral(" "));
    if (layout.autoWidth) {
        view.setColumnAutoWidth(true);
    } else {
        // Best fit can shrink the first display column too far; a fitted width of 32, for example,
        // is raised to 50.
        view.applyBestFit();
        platform::ui::GridColumn *first = cxGrid1DBTableView1Columns.front();
        if (first->width() < FirstColumnWidth)
            first->setWidth(FirstColumnWidth);
    }
}

void TF_PesquisaGlobal5Report::formShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Every showing starts with active rows only, whatever was ticked last time. The search below
    // then replaces the unfiltered rows that Open fetched.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

// Returns what settleSearch decides. With neither situation ticked it only shows the message and
// returns true, leaving the query and its rows as they were.
bool TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    const bool activePanel = pnlAtivo->isVisibleTo(this);
    if (activePanel && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::services().messageBox(platform::ui::MessageKind::Information,
                                            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QString(),
                                            platform::ui::ButtonOk, this);
        return true;
    }
    {
        platform::ui::BusyCursor busy;
        // Built afresh from the caller's statement, so the conditions of earlier searches do not
        // pile up.
        QStringList lines = lookup::WrappedReportStatement(parametrosPesquisa.Sql);
        lookup::PlaceFilter(lines, lookup::FilterLine(Panel1->filter()));
        if (activePanel)
            lines << lookup::ActiveConditionLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(),
                                                 chkInativos->isChecked());
        Query.setSql(lines);
        Query.open();
    }
    return settleSearch();
}

// The focus moves to the grid only when the search returns true.
void TF_PesquisaGlobal5Report::Localizar2Click()
{
    if (B_LocalizaClick())
        cxGrid1DBTableView1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

// Appends the chosen column as text: from the current row in single selection, from the ticked
// rows in multiple selection. Without rows the list stays empty.
void TF_PesquisaGlobal5Report::collect(QStringList &list)
{
    if (!Query.active() || Query.isEmpty())
        return;
    const int resultField = int(parametrosPesquisa.ResultField.asInteger());
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        list << textOf(lookup::resultValue(Query, resultField));
        return;
    }
    // Counted after SEL.
    const int field = resultField;
    // With the fields SEL, A and B, ResultField 2 is zero-based index 2 and gives B, while 3
    // equals fieldCount and raises.
    if (resultField < 1 || field >= Query.fieldCount())
        throw platform::Error(QStringLiteral("Coluna de resultado %1 inexistente na pesquisa.").arg(resultField));
    Query.first();
    // A single row is taken whether or not it is ticked.
    if (Query.recordCount() == 1) {
        list << textOf(Query.valueAt(0, field));
        return;
    }
    // Goes through the query's rows, not the grid's, so the list does not follow an order that
    // exists only in the view. Equal values are kept.
    for (int row = 0; row < Query.recordCount(); ++row)
        if (textOf(Query.valueAt(row, selField_)) == SelectedValue)
            list << textOf(Query.valueAt(row, field));
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (!Query.active() || Query.isEmpty())
        return;
    // In multiple selection the clicked row is ticked before confirming, so collect includes it
    // along with the rows ticked earlier.
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query.recNo() >= 0)
        Query.setValueAt(Query.recNo(), selField_, platform::Variant(std::int64_t(1)));
    B_OKClick();
}

// Writes a new tick into the rows the view holds; next gets the old SEL value and returns 1 or 0.
// Does nothing without rows or without a SEL field.
template <class Next>
void TF_PesquisaGlobal5Report::setSelections(Next next)
{
    if (!Query.active() || Query.isEmpty() || selField_ < 0)
        return;
    // In the view's order; the current row does not move.
    platform::ui::DataSetModel &model = *cxGrid1DBTableView1->dataModel();
    for (int row = 0; row < cxGrid1DBTableView1->rowCount(); ++row) {
        // A view row may stand elsewhere in the query, so its index is translated before SEL is
        // read or written.
        const int dataRow = model.dataRow(row);
        Query.setValueAt(dataRow, selField_, platform::Variant(std::int64_t(next(Query.valueAt(dataRow, selField_)))));
    }
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setSelections([](const platform::Variant &) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setSelections([](const platform::Variant &) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // Only "0" turns into 1. A null SEL reads as an empty text and becomes 0, just as "1" does.
    setSelections([](const platform::Variant &was) { return textOf(was) == QLatin1String("0") ? 1 : 0; });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(platform::ui::GridCellDraw &cell) const
{
    // Selected cells get fixed colours and return early, so an inactive row is not red while it is
    // selected.
    if (cell.selected) {
        cell.textColor = Qt::white;
        cell.background = QColor(10, 36, 106);
        return;
    }
    // Without the active/inactive panel every row counts as active. Otherwise the hidden flag
    // column decides: "1" is drawn black, any other text, an empty one included, red.
    const bool active = !pnlAtivo->isVisibleTo(this)
                        || cell.view->displayText(cell.row, ReportLayout::FlagViewColumn) == SelectedValue;
    cell.textColor = active ? QColor(Qt::black) : QColor(Qt::red);
}
