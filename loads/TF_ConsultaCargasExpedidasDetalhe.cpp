/*
 * Shows the documents behind one load: a header of bound texts over a banded grid of outgoing
 * invoices and the CTe documents booked against them. The header has no query; it reads the
 * current row of the loads window through that window's DS_Romaneio. The grid has its own query,
 * whose statement and handlers are set in the constructor but which first opens in FormShow.
 * Opening runs the before-open handler, which takes the load's number from the loads window, and
 * then the after-open handler, which sets the display formats. The loads window must therefore
 * outlive this one and stay on a row.
 */
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"

#include "framework/shared_routines.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/load_statements.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/db_text.h"
#include "platform/ui/grid_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<TF_ConsultaCargasExpedidasDetalhe> F_ConsultaCargasExpedidasDetalhe;

namespace {

// Band, caption, field, width, footer (the field summed), component name when not View_NotaSaida + field.
struct ColumnDesign {
    // Position in buildGrid's bands array, not the value addBand returned: 0 is "Nota Saída", 1 is
    // "CTe".
    int band;
    const char *caption;
    const char *field;
    int width;
    // Null leaves the column without a footer. Otherwise it may name another field than the one
    // shown: VALOR_TOTAL is displayed while VALOR_TOTAL_NOTA is summed.
    const char *footerField;
    const char *name;
};

// Columns are added in this order. The first entry has to keep its field, because FormShow finds
// that column by the name built from it, View_NotaSaidaORDEM_CARREGAMENTO.
const ColumnDesign kColumns[] = {
    {0, "Ordem Embarque", "ORDEM_CARREGAMENTO", 70, nullptr, nullptr},
    {0, "Emp", "CODIGO_EMPRESA", 40, nullptr, nullptr},
    {0, "Mod", "MODELO_DOCUMENTO", 37, nullptr, nullptr},
    {0, "Esp.", "ESPECIE", 52, nullptr, nullptr},
    {0, "Série", "SERIE", 57, nullptr, nullptr},
    {0, "Documento", "DOCUMENTO", 114, nullptr, nullptr},
    {0, "Situação", "DESC_SITUACAO", 124, nullptr, nullptr},
    {0, "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", 69, nullptr, "View_NotaSaidaColumn8"},
    {0, "Destinatário", "CODIGO_DESTINATARIO", 112, nullptr, nullptr},
    {0, "Razão Social", "RAZAO_SOCIAL_DESTINATARIO", 335, nullptr, nullptr},
    {0, "Emissão", "DATA_EMISSAO", 80, nullptr, nullptr},
    {0, "Saída", "DATA_SAIDA", 80, nullptr, nullptr},
    {0, "Valor Total", "VALOR_TOTAL", 154, "VALOR_TOTAL_NOTA", nullptr},
    {1, "Mod", "CODIGO_MODELO_DOCUMENTO", 66, nullptr, nullptr},
    {1, "Esp.", "ESPECIE_CTE", 65, nullptr, nullptr},
    {1, "Série", "SERIE_CTE", 53, nullptr, nullptr},
    {1, "Documento", "NUMERO_DOCUMENTO", 108, nullptr, nullptr},
    {1, "Emissão", "DATA_EMISSAO_CTE", 147, nullptr, nullptr},
    {1, "Valor Total", "VALOR_TOTAL_CTE", 173, "CTE_VALOR_TOTAL", nullptr},
};

} // namespace

// Keeps a reference to the loads window, not a copy of its row; header, style sheet and query
// parameter all come through it.
TF_ConsultaCargasExpedidasDetalhe::TF_ConsultaCargasExpedidasDetalhe(TF_ConsultaCargasExpedidas &loads)
    : TF_Single_Form5(nullptr), loads_(loads)
{
    setObjectName(QStringLiteral("F_ConsultaCargasExpedidasDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Documentos Cargas Expedidas"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(1120, 657);

    Qr_NotaSaida.setSql(loads::loadDocumentsStatement());
    // Both handlers must be in place before the first open, or the statement would run without its
    // load number and the fields would keep their default formats.
    Qr_NotaSaida.beforeOpen = [this](platform::db::Query &) { Qr_NotaSaidaBeforeOpen(); };
    Qr_NotaSaida.afterOpen = [this](platform::db::Query &) { Qr_NotaSaidaAfterOpen(); };
    DS_NotaSaida.setDataSet(&Qr_NotaSaida);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHeader());
    buildGrid();
    layout->addWidget(View_NotaSaida, 1);
}

TF_ConsultaCargasExpedidasDetalhe::~TF_ConsultaCargasExpedidasDetalhe() = default;

QWidget *TF_ConsultaCargasExpedidasDetalhe::buildHeader()
{
    auto *Pnl_Top = new QWidget(clientArea());
    Pnl_Top->setFixedHeight(138);
    auto *grid = new QGridLayout(Pnl_Top);
    // Binds a label to a field of the loads window's source, so the header needs no statement;
    // each name must be a field of that window's list.
    auto text = [&](const char *field) {
        auto *label = new platform::ui::DBText(Pnl_Top);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setStyleSheet(QStringLiteral("color: navy"));
        label->setDataSource(&loads_.DS_Romaneio);
        label->setDataField(QLatin1String(field));
        return label;
    };
    auto caption = [&](const char *text) { return new QLabel(QString::fromUtf8(text), Pnl_Top); };
    DBTxt_Romaneio = text("SEQUENCIAL_ROMANEIO");
    DBTxt_DataEntrega = text("DATA_ENTREGA");
    DBTxt_Data = text("DATA");
    DBTxt_RegiaoVenda = text("DESCRICAO_REGIAO_VENDA");
    DBTxt_Transporte = text("DESCRICAO_TIPO_TRANSPORTE");
    DBTxt_Transportadora = text("DESCRICAO_TRANSPORTADORA");
    DBTxt_PlacaVeiculo = text("PLACA_VEICULO");
    grid->addWidget(caption("Romaneio"), 0, 0);
    grid->addWidget(DBTxt_Romaneio, 0, 1);
    grid->addWidget(caption("Data Entrega"), 1, 0);
    grid->addWidget(DBTxt_DataEntrega, 1, 1);
    grid->addWidget(caption("Data"), 1, 2);
    grid->addWidget(DBTxt_Data, 1, 3);
    grid->addWidget(caption("Região Venda"), 2, 0);
    // From here on a text spans columns 1 to 3, the width that "Data Entrega" and "Data" share in
    // the row above.
    grid->addWidget(DBTxt_RegiaoVenda, 2, 1, 1, 3);
    grid->addWidget(caption("Transporte"), 3, 0);
    grid->addWidget(DBTxt_Transporte, 3, 1, 1, 3);
    grid->addWidget(caption("Transportadora"), 4, 0);
    grid->addWidget(DBTxt_Transportadora, 4, 1, 1, 3);
    grid->addWidget(caption("Placa Veículo"), 5, 0);
    grid->addWidget(DBTxt_PlacaVeiculo, 5, 1, 1, 3);
    // The empty fifth column takes the spare width, which keeps captions and texts together at the
    // left on a wide window.
    grid->setColumnStretch(4, 1);
    return Pnl_Top;
}

void TF_ConsultaCargasExpedidasDetalhe::buildGrid()
{
    View_NotaSaida = new platform::ui::GridView(clientArea());
    View_NotaSaida->setObjectName(QStringLiteral("View_NotaSaida"));
    // A braced list is evaluated left to right, so "Nota Saída" is added first and lands at index
    // 0, as the band numbers in kColumns expect.
    const int bands[] = {View_NotaSaida->addBand(QStringLiteral("Nota Saída"), 1310),
                         View_NotaSaida->addBand(QStringLiteral("CTe"), 541)};
    for (const ColumnDesign &design : kColumns) {
        const QString field = QLatin1String(design.field);
        // CODIGO_EMPRESA becomes View_NotaSaidaCODIGO_EMPRESA; only the category column brings a
        // name of its own.
        const QString name = design.name ? QLatin1String(design.name) : QStringLiteral("View_NotaSaida") + field;
        auto &column = View_NotaSaida->addColumn(name, platform::ui::FieldBinding::byName(field),
                                                 QString::fromUtf8(design.caption), design.width, bands[design.band]);
        column.setHeaderAlignment(Qt::AlignCenter);
        // Summing the displayed value could count a document more than once: a CTe of 300.00
        // repeated on two invoice rows would add 600.00. The footer therefore sums the separate
        // field named in the design.
        if (design.footerField)
            column.setSummary(platform::ui::SummaryKind::Sum, QStringLiteral("##,###,##0.00"), QLatin1String(design.footerField));
    }
    // Brings the field that the CTe footer sums into the grid without showing it; VALOR_TOTAL_CTE
    // is the one the user sees.
    auto &hidden = View_NotaSaida->addColumn(QStringLiteral("View_NotaSaidaCTE_VALOR_TOTAL"),
                                             platform::ui::FieldBinding::byName(QStringLiteral("CTE_VALOR_TOTAL")),
                                             QString(), 64, bands[1]);
    hidden.setVisible(false);
    hidden.setCustomizable(false);
    View_NotaSaida->setFooterVisible(true);
    View_NotaSaida->setHeaderAutoHeight(true);
    View_NotaSaida->setStyles(loads_.Default2);
    View_NotaSaida->setDataSource(&DS_NotaSaida);
}

void TF_ConsultaCargasExpedidasDetalhe::FormShow()
{
    TF_Single_Form5::FormShow();
    auto *ordering = View_NotaSaida->columnByName(QStringLiteral("View_NotaSaidaORDEM_CARREGAMENTO"));
    const platform::Variant order = ConfigValue(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO"));
    // Only a configured value of 1 selects "Ordem Carregamento" and width 100. Null, 0 or 2 gives
    // "Ordem Embarque" and 70, the values the column is built with.
    const bool loadingOrder = !order.isNull() && order.asFloat() == 1;
    ordering->setCaption(loadingOrder ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque"));
    ordering->setWidth(loadingOrder ? 100 : 70);
    // Closing first makes every show fetch afresh, for whichever load is current at that moment.
    Qr_NotaSaida.close();
    platform::ui::reopenWhileBusy(Qr_NotaSaida, this);  // off the UI thread, cancellable
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs on each open and reads the load number then, so the loads list must be open on a row; a
// number stored earlier could belong to another load.
void TF_ConsultaCargasExpedidasDetalhe::Qr_NotaSaidaBeforeOpen()
{
    loads::bindLoadDocumentsParameters(
        Qr_NotaSaida, loads_.Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asFloat());
}

// Sets formats by field name after each open, so a field renamed in the documents statement must
// be renamed here too. The value changes in display only.
void TF_ConsultaCargasExpedidasDetalhe::Qr_NotaSaidaAfterOpen()
{
    for (const char *name : {"VALOR_TOTAL", "TOTAL_PRODUTOS", "CTE_VALOR_TOTAL", "VALOR_TOTAL_CTE"})
        Qr_NotaSaida.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    // Issue and exit dates carry the time of day; the columns show the date alone.
    for (const char *name : {"DATA_EMISSAO", "DATA_SAIDA", "DATA_EMISSAO_CTE"})
        Qr_NotaSaida.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}
