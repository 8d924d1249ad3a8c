/*
 * Shows the recorded inconsistencies in a grid and prints the same query through a report
 * definition that the window keeps. The constructor binds query, data source and grid, opens the
 * list and then fetches the two header lines once. Printing copies those lines into the report,
 * lays out the pages and hands them to the printer routine. An event filter on the grid's viewport
 * lets the description column follow the window's width.
 */
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"

#include "errors/error_statements.h"
#include "errors/inconsistency_report.h"
#include "framework/shared_routines.h"
#include "platform/core/format.h"
#include "platform/report/query_rows.h"
#include "platform/report/report_renderer.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/tool_bar.h"

#include <QEvent>
#include <QTableView>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// Columns before the description, with their widths in pixels; the description takes the rest.
struct FixedColumn {
    // Field names are read as Latin-1 and must match columns of the list query; captions are read
    // as UTF-8 because of accents such as in "Espécie".
    const char *field;
    const char *caption;
    int width;
};
// The order here is the order on screen, and buildGrid relies on it when it assigns the column
// members by index. The widths add up to 76 + 74 + 69 + 126 + 146 = 491.
constexpr FixedColumn kFixedColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76}, {"DATA", "Data", 74},           {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},       {"DOCUMENTO", "Documento", 146},
};
constexpr int kMinimumDescriptionWidth = 100;

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner),
      ToolButton1(new platform::ui::ToolDivider(8, ToolBar1)),
      B_Imprime(new platform::ui::ToolButton(QStringLiteral("&Imprime"), QIcon::fromTheme(QStringLiteral("document-print")),
                                             ToolBar1)),
      Relatorio(inconsistencyReport()),
      cxGrid1DBTableView1(new platform::ui::GridView(clientArea()))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolBar1->addControl(ToolButton1);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir o relatório"));
    ToolBar1->addControl(B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this, platform::ui::guarded([this] { B_ImprimeClick(); }));

    Q_Inconsistencia.setSql(error_statements::inconsistencyList());
    DS_Inconsistencia.setDataSet(&Q_Inconsistencia);
    buildGrid();

    // The list opens once the grid is bound. The header look-ups come last, so a list that fails
    // to open costs no further queries.
    Q_Inconsistencia.open();
    FormCreate();
}

// The grid is a child widget, which the QWidget base would delete after this class's members are
// gone; it is therefore deleted by hand while they still exist.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The grid goes before the query and data source it shows.
    delete cxGrid1DBTableView1;
    // Members die in reverse order of declaration, the query before the data source. Detaching
    // first keeps the source from pointing at a destroyed query.
    DS_Inconsistencia.setDataSet(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    using platform::ui::FieldBinding;
    platform::ui::GridView &view = *cxGrid1DBTableView1;
    view.setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);

    std::vector<platform::ui::GridColumn *> columns;
    for (const FixedColumn &spec : kFixedColumns) {
        const QString field = QString::fromLatin1(spec.field);
        // The column's name is the view's name plus the field, for example
        // "cxGrid1DBTableView1DATA".
        columns.push_back(&view.addColumn(QStringLiteral("cxGrid1DBTableView1") + field, FieldBinding::byName(field),
                                          QString::fromUtf8(spec.caption), spec.width));
    }
    columns.push_back(&view.addColumn(QStringLiteral("cxGrid1DBTableView1DESCRICAO"),
                                      FieldBinding::byName(QStringLiteral("DESCRICAO")), QStringLiteral("Descrição"),
                                      kMinimumDescriptionWidth));
    for (platform::ui::GridColumn *column : columns)
        column->setHeaderAlignment(Qt::AlignCenter);
    // Indexes 0 to 4 follow kFixedColumns and 5 is the description added after the loop. A change
    // to that table's order must be repeated here.
    cxGrid1DBTableView1CODIGO_EMPRESA = columns[0];
    cxGrid1DBTableView1DATA = columns[1];
    cxGrid1DBTableView1CHAVE = columns[2];
    cxGrid1DBTableView1ESPECIE = columns[3];
    cxGrid1DBTableView1DOCUMENTO = columns[4];
    cxGrid1DBTableView1DESCRICAO = columns[5];

    // The footer counts the rows that carry a company code.
    cxGrid1DBTableView1CODIGO_EMPRESA->setSummary(platform::ui::SummaryKind::Count, QStringLiteral("Total:,0"));
    view.setFooterVisible(true);
    view.setDataSource(&DS_Inconsistencia);
    // The filter goes in last, because its handler uses the description column, which must be
    // assigned by then.
    view.table()->viewport()->installEventFilter(this);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // Each header line is looked up on its own: a failure is shown at once and leaves only its
    // line empty.
    platform::ui::guardedCall([this] { sEmpresaContabil = CompanyName(CurrentCompany().asFloat()); });
    platform::ui::guardedCall([this] {
        const QString &dateFormat = platform::moduleFormatSettings().shortDateFormat;
        const QString from = platform::FormatDateTime(dateFormat, ServerClock());
        const QString to = platform::FormatDateTime(dateFormat, ServerClock());
        // The member is assigned after both ends have been formatted, so a failure in either
        // leaves the line empty rather than half filled.
        sPeriodoContabil = from + QStringLiteral(" a ") + to;
    });
}

// The labels must be filled before layOut, which builds the pages from the definition. The rows
// come from the query that the grid also shows.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    RelatorioBeforePrint();
    const platform::report::QueryRows rows(Q_Inconsistencia);
    const platform::report::ReportLayout pages = platform::report::layOut(Relatorio, rows);
    platform::report::printReport(pages, windowTitle(), this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // The item names must match those given in inconsistencyReport.
    Relatorio.item(QStringLiteral("pplbEmpresa"))->text = sEmpresaContabil;
    Relatorio.item(QStringLiteral("pplbPeriodo"))->text = sPeriodoContabil;
}

// The resize is only observed: the base class still decides whether the event is consumed.
bool TF_ProcessarContabilizacaoInconsistencia::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == cxGrid1DBTableView1->table()->viewport())
        fitDescriptionColumn();
    return TF_Single_Form5::eventFilter(watched, event);
}

// Gives the description what the fixed columns leave over. A viewport 900 wide leaves 900 - 491 =
// 409; at 560 only 69 would remain, so the minimum of 100 applies and the columns together are
// wider than the viewport. The sum uses the declared widths, not the current ones.
void TF_ProcessarContabilizacaoInconsistencia::fitDescriptionColumn()
{
    int used = 0;
    for (const FixedColumn &spec : kFixedColumns)
        used += spec.width;
    const int available = cxGrid1DBTableView1->table()->viewport()->width() - used;
    const int width = std::max(kMinimumDescriptionWidth, available);
    if (cxGrid1DBTableView1DESCRICAO->width() != width)
        cxGrid1DBTableView1DESCRICAO->setWidth(width);
}
