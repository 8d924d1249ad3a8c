/*
 * Searches loads by company, dates, carrier and vehicle and lists them in a banded grid, from
 * which details, export, chart and report are reached. A search closes Qr_Romaneio, checks the
 * dates and reopens it; a hook binds the filter fields just before opening, and the data source
 * feeds the grid and the count. Leaving a date or code field with another value closes the list,
 * so that old rows do not stand under new filters. Quick filters instead hide rows in the grid's
 * model, without a query. setOptions must run before the window shows for a saved layout to be
 * restored.
 */
#include "loads/TF_ConsultaCargasExpedidas.h"

#include "framework/export_grid.h"
#include "framework/shared_routines.h"
#include "loads/LoadChartWindow.h"
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "loads/inquiry_analysis_bar.h"
#include "loads/inquiry_statements.h"
#include "loads/load_groupings.h"
#include "loads/load_statements.h"
#include "loads/num_edit.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/error_hook.h"
#include "platform/core/format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_report.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>
#include <memory>

using platform::ui::guarded;

// A QPointer turns null by itself when the window is destroyed, so users of this global must test
// it before use.
QPointer<TF_ConsultaCargasExpedidas> F_ConsultaCargasExpedidas;

namespace {

// FormShow restores the grid layout from this settings group and hideEvent saves it there.
// Changing the text makes the users' saved layouts unreachable.
const QString kGridLayoutGroup = QStringLiteral("TF_ConsultaCargasExpedidas/View_Romaneio");
const QString kAllCarriers = QStringLiteral("<Todas>");
const QString kAllVehicles = QStringLiteral("<Todos>");
// An unknown code stays in its field and lists nothing: its label must not say "all".
const QString kUnknownCarrier = QStringLiteral("<Não cadastrada>");
const QString kUnknownVehicle = QStringLiteral("<Não cadastrado>");

QLabel *codeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: navy"));
    return label;
}

// The button never takes the keyboard focus, so it is skipped when tabbing from one code field to
// the next, and a click on it does not by itself make the field fire its exit handler.
QToolButton *lookupButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Codes are whole numbers, hence no decimals. The separator is chosen by the caller: the vehicle
// code shows it, the carrier code does not.
TNumEdit *codeEdit(bool showSeparator, QWidget *parent)
{
    auto *edit = new TNumEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setDecimals(0);
    edit->setShowSeparator(showSeparator);
    return edit;
}

// What a column's footer shows: nothing, the sum of the column (in `format`; none: a plain sum),
// or the ratio of the sums of two fields, rounded as the rows' ratios are and times `factor`.
// The percentages' footers are the installation's option; the costs' ratios replace a sum of
// per-kilogram costs, which is no figure at all.
struct FooterDesign {
    platform::ui::SummaryKind kind = platform::ui::SummaryKind::None;
    const char *format = nullptr;
    const char *numerator = nullptr;
    const char *denominator = nullptr;
    // Multiplies the ratio of the two sums: 100 gives a percentage, 1000 turns a cost per kilogram
    // into one per ton.
    double factor = 1;
    // Marks the footers that showPercentFooters switches on and off. The cost ratios leave it
    // false and therefore stay visible whatever the option says.
    bool percentage = false;
};

constexpr const char *kMoney = "###,###,##0.00";
constexpr const char *kCost = "###,###,##0.000";
constexpr const char *kPercent = " ,0.00%;- ,0.00%";

constexpr FooterDesign kNoFooter{};
constexpr FooterDesign sum(const char *format = nullptr) { return {platform::ui::SummaryKind::Sum, format}; }
// Divides total freight by total weight. Two loads of 1,000 kg with freights of 100 and 300 give
// 400 / 2,000 = 0.2 per kilogram, while adding their own costs, 0.1 and 0.3, would give 0.4. With
// a factor of 1000 the same loads show 200 per ton.
constexpr FooterDesign cost(double factor)
{
    return {platform::ui::SummaryKind::Ratio, kCost, "VALOR_FRETE", "PESO_BRUTO", factor};
}
// Like cost(), a ratio of sums and not an average of the rows' percentages. A weight of 15,000 on
// a capacity of 20,000 gives 0.75, shown as 75 after the factor of 100.
constexpr FooterDesign percentage(const char *numerator, const char *denominator)
{
    return {platform::ui::SummaryKind::Ratio, kPercent, numerator, denominator, 100, true};
}

// A null pointer, the tables' way of saying "none", becomes an empty string. Latin-1 is enough for
// field names and formats, which are plain ASCII here; the captions have accents and are read as
// UTF-8 in buildGrid.
QString textOrEmpty(const char *latin1) { return latin1 ? QString::fromLatin1(latin1) : QString(); }

// The members of FooterSummary come in another order than those of FooterDesign: the format stands
// between numerator and denominator. All three are strings, so swapping them would compile without
// complaint.
platform::ui::FooterSummary footerSummary(const FooterDesign &footer)
{
    return {footer.kind, textOrEmpty(footer.numerator), textOrEmpty(footer.format), textOrEmpty(footer.denominator), 4,
            footer.factor};
}

// Band, caption, field, width, footer, cell format, the field that orders the column when it is not
// its own.
struct ColumnDesign {
    // An index from 0 to 3 into the bands array of buildGrid, not the value that addBand returns.
    int band;
    const char *caption;
    const char *field;
    int width;
    FooterDesign footer;
    const char *cellFormat;
    // Used by the month column, which is ordered by DATA_ENTREGA instead of its own field. Null
    // leaves a column ordered by its own field.
    const char *sortField;
};

// One entry makes one grid column, in this order. Besides the field names, the numerators and
// denominators of the ratio footers name fields of the load query, so renaming a column in the
// statement means changing it here too, and in Qr_RomaneioAfterOpen if it is formatted there.
const ColumnDesign kColumns[] = {
    {0, "Romaneio", "SEQUENCIAL_ROMANEIO", 71, kNoFooter, nullptr, nullptr},
    {0, "Data", "DATA", 95, kNoFooter, nullptr, nullptr},
    {0, "Data Entrega", "DATA_ENTREGA", 105, kNoFooter, nullptr, nullptr},
    {0, "Mês/Ano", "MES_ANO_EXTENSO", 68, kNoFooter, nullptr, "DATA_ENTREGA"},
    {0, "Unidade Origem", "UNIDADE_ORIGEM", 190, kNoFooter, nullptr, nullptr},
    {0, "Destino/Região de Venda", "DESTINO_REGIAO_VENDA", 220, kNoFooter, nullptr, nullptr},
    {0, "UF", "UF_DO_CLIENTE", 35, kNoFooter, nullptr, nullptr},
    {0, "Transporte", "DESCRICAO_TIPO_TRANSPORTE", 85, kNoFooter, nullptr, nullptr},
    {0, "Código", "SEQUENCIAL_TRANSPORTADORA", 60, kNoFooter, nullptr, nullptr},
    {0, "Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 183, kNoFooter, nullptr, nullptr},
    {1, "Placa", "PLACA_VEICULO", 90, kNoFooter, nullptr, nullptr},
    {1, "Tipo", "DESCRICAO_VEICULO", 100, kNoFooter, nullptr, nullptr},
    {2, "Capacidade Carga Veículo", "CAPACIDADE_CARGA", 173, sum(kMoney), nullptr, nullptr},
    {2, "Peso Carga", "PESO_BRUTO", 91, sum(kMoney), nullptr, nullptr},
    {2, "%Ocupação", "PERCENTUAL_OCUPACAO", 96, percentage("PESO_BRUTO", "CAPACIDADE_CARGA"), kPercent, nullptr},
    {2, "Total Entregas", "TOTAL_ENTREGA", 114, sum(), nullptr, nullptr},
    {2, "Km Rota", "KM_RODADO", 59, sum(), nullptr, nullptr},
    {2, "Valor Carga", "VALOR_CARGA", 116, sum(kMoney), nullptr, nullptr},
    {3, "Valor Frete ou Custo Veículo", "VALOR_FRETE", 185, sum(kMoney), nullptr, nullptr},
    {3, "Frete Pago", "VALOR_PAGO_CTE", 125, sum(kMoney), nullptr, nullptr},
    {3, "Diferença", "DIFERENCA", 100, sum(kMoney), nullptr, nullptr},
    {3, "% Frete s/ NF", "PERCENTUAL_FRETE", 115, percentage("VALOR_FRETE", "VALOR_CARGA"), kPercent, nullptr},
    {3, "Custo Frete R$/Kg", "CUSTO_FRETE", 145, cost(1), nullptr, nullptr},
    {3, "Custo Frete R$/Ton", "CUSTO_FRETE_TON", 145, cost(1000), nullptr, nullptr},
};

} // namespace

// Only builds and connects; no query is opened until FormShow. The statements and hooks are set
// first, then the panels that refer to the data sources. Chart and print buttons start hidden and
// appear through showAnalysis, and the details button stays disabled until a search has found
// rows.
TF_ConsultaCargasExpedidas::TF_ConsultaCargasExpedidas(QWidget *owner)
    : TF_Consult_Form5(owner),
      Default(platform::ui::windowsStandardTableSheet()),
      Default2(platform::ui::windowsStandardBandedSheet())
{
    setObjectName(QStringLiteral("F_ConsultaCargasExpedidas"));
    setWindowTitle(QStringLiteral("Consulta Cargas Expedidas"));
    setClientSize(1079, 615);
    b_detalhe->setEnabled(false);
    b_imprime->hide();
    b_grafico->hide();

    Q_Empresa.setSql(loads::companyListStatement());
    DS_Empresa.setDataSet(&Q_Empresa);
    Qr_Romaneio.setSql(loads::loadStatement());
    // Binding in this hook means that whichever path opens the query gets the filter values of
    // that moment, with no need for callers to set parameters.
    Qr_Romaneio.beforeOpen = [this](platform::db::Query &) { Qr_RomaneioBeforeOpen(); };
    Qr_Romaneio.afterOpen = [this](platform::db::Query &) { Qr_RomaneioAfterOpen(); };
    DS_Romaneio.setDataSet(&Qr_Romaneio);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildFilterPanel();
    layout->addWidget(Pn_Top);
    analysisBar = new loads::InquiryAnalysisBar(clientArea());
    analysisBar->hide();
    layout->addWidget(analysisBar);
    buildGrid();
    layout->addWidget(View_Romaneio, 1);
    auto *Pn_Bottom = new QWidget(clientArea());
    Pn_Bottom->setFixedHeight(33);
    auto *bottom = new QHBoxLayout(Pn_Bottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    SpB_Excel = new QToolButton(Pn_Bottom);
    SpB_Excel->setText(QStringLiteral("Excel"));
    SpB_Excel->setToolTip(QStringLiteral("Exportar"));
    SpB_Excel->setAutoRaise(true);
    bottom->addWidget(SpB_Excel);
    loadCountLabel = new QLabel(Pn_Bottom);
    loadCountLabel->hide();
    bottom->addWidget(loadCountLabel);
    bottom->addStretch();
    layout->addWidget(Pn_Bottom);
    // Connected once the label exists, since showLoadCount writes to it. Opening and closing the
    // query then keep the count current without calls from the search code.
    connect(&DS_Romaneio, &platform::db::DataSource::dataSetChanged, this, [this] { showLoadCount(); });

    connect(SpB_Excel, &QToolButton::clicked, this, guarded([this] { SpB_ExcelClick(); }));
    connect(b_detalhe, &QToolButton::clicked, this, guarded([this] { b_detalheClick(); }));
    connect(View_Romaneio, &platform::ui::GridView::dblClick, this, guarded([this] { b_detalheClick(); }));
    connect(b_grafico, &QToolButton::clicked, this, guarded([this] { b_graficoClick(); }));
    connect(b_imprime, &QToolButton::clicked, this, guarded([this] { b_imprimeClick(); }));
    // The quick filter changes which rows the model accepts but leaves the data set alone, so the
    // data source's signal cannot be relied on here and the count is refreshed by hand.
    connect(analysisBar, &loads::InquiryAnalysisBar::filterChanged, this, guarded([this] {
        View_Romaneio->dataModel()->setRowFilter(analysisBar->filter().rowFilter());
        showLoadCount();
    }));
}

// Applies the options that change the look at once. userLayout is merely stored: FormShow and
// hideEvent read it later. The analysis option brings the percentage footers with it, even when
// percentFooters itself is off.
void TF_ConsultaCargasExpedidas::setOptions(const loads::InquiryOptions &options)
{
    options_ = options;
    showAnalysis(options.analysis);
    showPercentFooters(options.percentFooters || options.analysis);
    loadCountLabel->setVisible(options.loadCount);
    View_Romaneio->setColumnsMovable(options.movableColumns);
}

// Shows or hides the quick filters, chart, report and group box together, and decides which
// columns can be grouped.
void TF_ConsultaCargasExpedidas::showAnalysis(bool on)
{
    analysisBar->setVisible(on);
    b_grafico->setVisible(on);
    b_imprime->setVisible(on);
    View_Romaneio->setGroupByBoxVisible(on);
    // The grouping is dropped before the loop below takes the group keys away, so the grid is not
    // left grouped by a column without a key.
    if (!on)
        View_Romaneio->groupByColumn(-1);
    for (int c = 0; c < View_Romaneio->columnCount(); ++c) {
        platform::ui::GridColumn &column = View_Romaneio->column(c);
        // Columns that loadGroupingOfColumn does not know yield null and get an empty key, as do
        // all columns when the analysis is off.
        const loads::LoadGrouping *grouping = on ? loads::loadGroupingOfColumn(column.binding().fieldName) : nullptr;
        column.setGroupKey(grouping ? grouping->key : platform::ui::GroupKey());
    }
}

TF_ConsultaCargasExpedidas::~TF_ConsultaCargasExpedidas() = default;

// Creates the filter fields and connects them in pairs: entering a field stores its value, leaving
// it compares. A date changed from the 1st to the 2nd closes the list, while leaving it as it was
// keeps the rows. Nothing here searches again except the company box.
void TF_ConsultaCargasExpedidas::buildFilterPanel()
{
    Pn_Top = new QWidget(clientArea());
    Pn_Top->setFixedHeight(124);
    auto *grid = new QGridLayout(Pn_Top);

    cmbEmpresa = new platform::ui::DBLookupComboBox(Pn_Top);
    cmbEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setListSource(&DS_Empresa);
    cmbEmpresa->setMinimumWidth(360);
    EdtDataInicial = new platform::ui::DateEdit(Pn_Top);
    EdtDataFinal = new platform::ui::DateEdit(Pn_Top);
    EdtDataFinal->setAutoSelect(false);
    // The label starts at "all" because no code has been entered yet; from then on the exit
    // handler sets it.
    Edt_Transportadora = codeEdit(false, Pn_Top);
    Spb_Transportadora = lookupButton(Pn_Top);
    Lbl_Transportadora = codeLabel(kAllCarriers, Pn_Top);
    Edt_Veiculo = codeEdit(true, Pn_Top);
    Spb_Veiculo = lookupButton(Pn_Top);
    Lbl_Veiculo = codeLabel(kAllVehicles, Pn_Top);

    grid->addWidget(new QLabel(QStringLiteral("Empresa"), Pn_Top), 0, 0);
    grid->addWidget(cmbEmpresa, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data"), Pn_Top), 1, 0);
    grid->addWidget(EdtDataInicial, 1, 1);
    grid->addWidget(EdtDataFinal, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Transportadora"), Pn_Top), 2, 0);
    grid->addWidget(Edt_Transportadora, 2, 1);
    grid->addWidget(Spb_Transportadora, 2, 2, Qt::AlignLeft);
    grid->addWidget(Lbl_Transportadora, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Veículo"), Pn_Top), 3, 0);
    grid->addWidget(Edt_Veiculo, 3, 1);
    grid->addWidget(Spb_Veiculo, 3, 2, Qt::AlignLeft);
    grid->addWidget(Lbl_Veiculo, 3, 3);
    grid->setColumnStretch(4, 1);
    setTabOrder(cmbEmpresa, EdtDataInicial);
    setTabOrder(EdtDataInicial, EdtDataFinal);
    setTabOrder(EdtDataFinal, Edt_Transportadora);
    setTabOrder(Edt_Transportadora, Edt_Veiculo);

    connect(cmbEmpresa, &platform::ui::DBLookupComboBox::closeUp, this, guarded([this] { cmbEmpresaCloseUp(); }));
    connect(EdtDataInicial, &platform::ui::DateEdit::entered, this, guarded([this] { V_DataInicial_OLD = EdtDataInicial->date(); }));
    connect(EdtDataFinal, &platform::ui::DateEdit::entered, this, guarded([this] { V_DataFinal_OLD = EdtDataFinal->date(); }));
    // Only closes the list. The range is not checked until the search, so the user can change both
    // dates one after the other without a message in between.
    connect(EdtDataInicial, &platform::ui::DateEdit::exited, this, guarded([this] {
        if (EdtDataInicial->date() != V_DataInicial_OLD)
            Qr_Romaneio.close();
    }));
    connect(EdtDataFinal, &platform::ui::DateEdit::exited, this, guarded([this] {
        if (EdtDataFinal->date() != V_DataFinal_OLD)
            Qr_Romaneio.close();
    }));
    connect(Edt_Transportadora, &TNumEdit::entered, this,
            guarded([this] { V_SequencialTransportadora_OLD = Edt_Transportadora->value(); }));
    connect(Edt_Veiculo, &TNumEdit::entered, this, guarded([this] { V_CodigoVeiculo_OLD = Edt_Veiculo->value(); }));
    // The codes need more than the dates' comparison: their handlers also look the code up and set
    // the label.
    connect(Edt_Transportadora, &TNumEdit::exited, this, guarded([this] { Edt_TransportadoraExit(); }));
    connect(Edt_Veiculo, &TNumEdit::exited, this, guarded([this] { Edt_VeiculoExit(); }));
    // F3 goes through the button's click, so keyboard and mouse share one path and its error
    // guard.
    connect(Edt_Transportadora, &TNumEdit::keyDown, this, guarded([this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            Spb_Transportadora->click();
    }));
    connect(Edt_Veiculo, &TNumEdit::keyDown, this, guarded([this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            Spb_Veiculo->click();
    }));
    connect(Spb_Transportadora, &QToolButton::clicked, this, guarded([this] { Spb_TransportadoraClick(); }));
    connect(Spb_Veiculo, &QToolButton::clicked, this, guarded([this] { Spb_VeiculoClick(); }));
}

// Turns kColumns into grid columns under four bands. The bands come first because a column needs
// its band on creation, and the footers come after the loop because showPercentFooters addresses
// the columns by their index in kColumns.
void TF_ConsultaCargasExpedidas::buildGrid()
{
    View_Romaneio = new platform::ui::GridView(clientArea());
    View_Romaneio->setObjectName(QStringLiteral("View_Romaneio"));
    const int bands[] = {View_Romaneio->addBand(QStringLiteral("Romaneio"), 1103),
                         View_Romaneio->addBand(QStringLiteral("Veículo"), 197),
                         View_Romaneio->addBand(QStringLiteral("Carga"), 664),
                         View_Romaneio->addBand(QStringLiteral("Frete"), 853)};
    for (const ColumnDesign &design : kColumns) {
        const QString field = QLatin1String(design.field);
        // The month column's name is shorter than its field; code that looks for the column by
        // name has to use this form.
        const QString name = field == QLatin1String("MES_ANO_EXTENSO") ? QStringLiteral("View_RomaneioMES_ANO")
                                                                        : QStringLiteral("View_Romaneio") + field;
        auto &column = View_Romaneio->addColumn(name, platform::ui::FieldBinding::byName(field),
                                                QString::fromUtf8(design.caption), design.width, bands[design.band]);
        column.setHeaderAlignment(Qt::AlignCenter);
        column.setDisplayFormat(textOrEmpty(design.cellFormat));
        column.setSortField(textOrEmpty(design.sortField));
    }
    // Sets the sums and cost ratios, leaving the percentage footers empty until setOptions asks
    // for them.
    showPercentFooters(false);
    View_Romaneio->setFooterVisible(true);
    View_Romaneio->setStyles(Default2);
    View_Romaneio->setDataSource(&DS_Romaneio);
}

// The columns follow the design's order, kColumns.
void TF_ConsultaCargasExpedidas::showPercentFooters(bool on)
{
    // Each footer is set anew from the design, so the call can be repeated in either direction.
    // With the option off, the flagged footers get an empty summary and the others keep theirs.
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const FooterDesign &footer = kColumns[c].footer;
        View_Romaneio->column(int(c)).setSummary(footer.percentage && !on ? platform::ui::FooterSummary()
                                                                          : footerSummary(footer));
    }
}

// Prepares the filters and runs the first search. The order matters: the company list is opened
// before a company is selected in it, and the search comes last because it reads the company and
// both dates. Showing the window again resets these three to the current company and today.
void TF_ConsultaCargasExpedidas::FormShow()
{
    TF_Consult_Form5::FormShow();
    if (options_.userLayout)
        platform::ui::restoreGridLayout(*View_Romaneio, *platform::ui::userSettings(), kGridLayoutGroup);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Closing first makes a later show read the companies again instead of keeping the earlier
    // list.
    Q_Empresa.close();
    Q_Empresa.open();
    cmbEmpresa->setKeyValue(CurrentCompany());
    // Today according to the server's clock, so a wrong date on the workstation does not shift the
    // default period.
    EdtDataInicial->setDate(ServerClock().datePart());
    EdtDataFinal->setDate(ServerClock().datePart());
    B_LocalizaClick();
}

// Also called directly by FormShow and by the company box, so both follow the same checks as the
// search button.
void TF_ConsultaCargasExpedidas::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    // The previous rows belong to the previous filters: the grid stays empty until the new ones
    // are in, and after a cancel.
    Qr_Romaneio.close();
    // Abort leaves the method before the query is reopened, so a refused date range ends with an
    // empty grid.
    if (!CheckDateRange(EdtDataInicial, EdtDataFinal, EdtDataInicial->date(), EdtDataFinal->date()))
        throw platform::Abort();
    // Off the UI thread, cancellable.
    platform::ui::reopenWhileBusy(Qr_Romaneio, this);
}

// Searches as soon as the company box closes, whether or not another company was picked. The other
// filters just close the list and wait for a search.
void TF_ConsultaCargasExpedidas::cmbEmpresaCloseUp() { B_LocalizaClick(); }

// Counterpart of the restore in FormShow, under the same option and settings group. Saving on hide
// keeps the column changes the user made while the window was open.
void TF_ConsultaCargasExpedidas::hideEvent(QHideEvent *event)
{
    TF_Consult_Form5::hideEvent(event);
    if (options_.userLayout)
        platform::ui::saveGridLayout(*View_Romaneio, *platform::ui::userSettings(), kGridLayoutGroup);
}

// A closed list says nothing: its count would belong to other filters. Under quick filters the
// count says how many of the loads show.
void TF_ConsultaCargasExpedidas::showLoadCount()
{
    if (!Qr_Romaneio.active()) {
        loadCountLabel->clear();
        return;
    }
    // The total comes from the query, the visible rows from the grid's model. With 12 loads of
    // which 5 pass the quick filter the label reads "5 de 12 cargas"; without a filter it reads
    // "12 cargas". The noun follows the total, so one hidden load gives "0 de 1 carga".
    const int count = Qr_Romaneio.recordCount();
    const int shown = int(View_Romaneio->dataModel()->acceptedRows().size());
    if (count == 0)
        loadCountLabel->setText(QStringLiteral("Nenhuma carga encontrada"));
    else if (shown < count)
        loadCountLabel->setText(QStringLiteral("%1 de %2 %3").arg(shown).arg(count).arg(QLatin1String(count == 1 ? "carga" : "cargas")));
    else
        loadCountLabel->setText(count == 1 ? QStringLiteral("1 carga") : QStringLiteral("%1 cargas").arg(count));
}

// Copies the filter fields into the query parameters. An empty carrier or vehicle travels as 0,
// the value for which the labels say "all", and an unregistered code is passed on as typed.
void TF_ConsultaCargasExpedidas::Qr_RomaneioBeforeOpen()
{
    loads::LoadFilter filter;
    filter.company = cmbEmpresa->keyValue().asFloat();
    filter.from = EdtDataInicial->date();
    filter.to = EdtDataFinal->date();
    filter.carrier = Edt_Transportadora->value();
    filter.vehicle = Edt_Veiculo->value();
    loads::bindLoadParameters(Qr_Romaneio, filter);
}

// Runs after an opening with or without rows; an empty result disables the details button again.
// The amounts get two decimals and the costs three here because their columns carry no cell format
// of their own in kColumns.
void TF_ConsultaCargasExpedidas::Qr_RomaneioAfterOpen()
{
    b_detalhe->setEnabled(!Qr_Romaneio.isEmpty());
    for (const char *name : {"CAPACIDADE_CARGA", "PESO_BRUTO", "VALOR_CARGA", "VALOR_FRETE", "VALOR_PAGO_CTE", "DIFERENCA"})
        Qr_Romaneio.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    for (const char *name : {"CUSTO_FRETE", "CUSTO_FRETE_TON"})
        Qr_Romaneio.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("#,###,###,##0.000"));
}

// Looks the carrier up, shows its name and closes the list if the code changed. It runs on leaving
// the field and again, called directly, after a pick from the lookup. An unregistered code brings
// a message and the focus goes back to the field, but the code is not erased.
void TF_ConsultaCargasExpedidas::Edt_TransportadoraExit()
{
    if (Edt_Transportadora->value() != 0) {
        platform::db::Query query;
        query.setSql(loads::carrierStatement());
        query.paramByName(QStringLiteral("sequencial_transportadora")).setFloat(Edt_Transportadora->value());
        query.open();
        if (!query.isEmpty()) {
            Lbl_Transportadora->setText(query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
        } else {
            platform::ui::services().messageBox(platform::ui::MessageKind::Error,
                                                QStringLiteral("Atenção! Transportadora inválida ou não cadastrada.! "),
                                                windowTitle(), platform::ui::ButtonOk, this);
            Lbl_Transportadora->setText(kUnknownCarrier);
            Edt_Transportadora->setFocus();
        }
    } else {
        Lbl_Transportadora->setText(kAllCarriers);
        Edt_Transportadora->setValue(0);
    }
    // Compared with the value stored on entering the field: going from 0 to 15 closes the list,
    // typing the same 15 again keeps it.
    if (Edt_Transportadora->value() != V_SequencialTransportadora_OLD)
        Qr_Romaneio.close();
}

// Same scheme as the carrier's handler, with a label made of description and plate joined by a
// dash. Code 0 skips the query and restores the "all" label.
void TF_ConsultaCargasExpedidas::Edt_VeiculoExit()
{
    if (Edt_Veiculo->value() != 0) {
        platform::db::Query query;
        query.setSql(loads::vehicleStatement());
        query.paramByName(QStringLiteral("codigo_equipamento")).setFloat(Edt_Veiculo->value());
        query.open();
        if (!query.isEmpty()) {
            Lbl_Veiculo->setText(query.fieldByName(QStringLiteral("DESCRICAO")).asString() + QStringLiteral(" - ")
                                 + query.fieldByName(QStringLiteral("PLACA")).asString());
        } else {
            platform::ui::services().messageBox(platform::ui::MessageKind::Warning,
                                                QStringLiteral("Veículo inválido ou não cadastrado."), windowTitle(),
                                                platform::ui::ButtonOk, this);
            Lbl_Veiculo->setText(kUnknownVehicle);
            Edt_Veiculo->setFocus();
        }
    } else {
        Lbl_Veiculo->setText(kAllVehicles);
    }
    if (Edt_Veiculo->value() != V_CodigoVeiculo_OLD)
        Qr_Romaneio.close();
}

// Lets the user pick a carrier from the global search. The field gets the focus first, so that
// entering it stores the old code before the pick replaces it.
void TF_ConsultaCargasExpedidas::Spb_TransportadoraClick()
{
    Edt_Transportadora->setFocus();
    const platform::Variant picked = F_PesquisaGlobal5->Open(loads::carrierLookupStatement(), 1, 1, 1, pgWordSearch, QString());
    // No pick leaves code, label and list as they were.
    if (picked.isNull())
        return;
    Edt_Transportadora->setValue(picked.asFloat());
    // Called directly because the focus is still in the field and no exit has happened; without it
    // the label would keep the previous carrier's name.
    Edt_TransportadoraExit();
}

// Works like the carrier's lookup: focus first, then the pick, then the exit handler for the label
// and the closing of the list.
void TF_ConsultaCargasExpedidas::Spb_VeiculoClick()
{
    Edt_Veiculo->setFocus();
    const platform::Variant picked = F_PesquisaGlobal5->Open(loads::vehicleLookupStatement(), 1, 3, 3, pgWordSearch, QString());
    if (picked.isNull())
        return;
    Edt_Veiculo->setValue(picked.asFloat());
    Edt_VeiculoExit();
}

// Reached from the button and from a double click on the grid. The double click does not depend on
// the button being enabled, so the rows are checked here as well.
void TF_ConsultaCargasExpedidas::b_detalheClick()
{
    if (!listHasRows())
        return;
    // The unique_ptr owns the window and destroys it when the modal run ends, also by an
    // exception. The global only gives access to it meanwhile and owns nothing.
    std::unique_ptr<TF_ConsultaCargasExpedidasDetalhe> details(new TF_ConsultaCargasExpedidasDetalhe(*this));
    F_ConsultaCargasExpedidasDetalhe = details.get();
    details->showModal();
}

void TF_ConsultaCargasExpedidas::SpB_ExcelClick()
{
    if (!listHasRows())
        return;
    // The table is passed as a function, so it is built when ExportGrid calls for it and not
    // before.
    ExportGrid([this] { return platform::ui::exportTable(*View_Romaneio); }, this);
}

void TF_ConsultaCargasExpedidas::b_graficoClick()
{
    if (!listHasRows())
        return;
    // The chart keeps a reference to the grid. Being a local, modal window, it is gone before this
    // method returns and so cannot outlive the grid.
    LoadChartWindow chart(*View_Romaneio);
    chart.showModal();
}

// Builds the report from the grid itself rather than from a new query, then lays it out and prints
// it under the window's title.
void TF_ConsultaCargasExpedidas::b_imprimeClick()
{
    if (!listHasRows())
        return;
    const platform::ui::GridReport report = platform::ui::gridReport(*View_Romaneio, windowTitle(), reportHeaderLines());
    platform::report::printReport(platform::report::layOut(report.definitions, report.rows), windowTitle(), this);
}

QStringList TF_ConsultaCargasExpedidas::reportHeaderLines() const
{
    const QString dateMask = QStringLiteral("dd/mm/yyyy");
    // Taken from the labels, not the codes, so the paper shows the names the user sees, including
    // the text for an unregistered code.
    QStringList filters{QStringLiteral("Transportadora: %1").arg(Lbl_Transportadora->text()),
                        QStringLiteral("Veículo: %1").arg(Lbl_Veiculo->text())};
    if (const QString quick = analysisBar->filter().description(); !quick.isEmpty())
        filters << quick;
    // Column 0 can be the grouped one, so the test is for zero or more; a negative index means no
    // grouping.
    if (const int grouped = View_Romaneio->groupedColumn(); grouped >= 0)
        filters << QStringLiteral("Agrupado por: %1").arg(View_Romaneio->column(grouped).groupKey().caption);
    return {QStringLiteral("Empresa: %1").arg(CompanyName(cmbEmpresa->keyValue().asFloat())),
            QStringLiteral("Período: %1 a %2")
                .arg(platform::FormatDateTime(dateMask, EdtDataInicial->date()),
                     platform::FormatDateTime(dateMask, EdtDataFinal->date())),
            QStringLiteral("Filtros: %1").arg(filters.join(QStringLiteral("; ")))};
}
