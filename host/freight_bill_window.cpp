/*
 * Shows the freight bills that match the filter controls and hands the selected ones to a print
 * entry point. The controls are read into a FreightBillFilter on each reload, which reopens
 * Q_Fretes, and the grid shows that query through DS_Fretes. Printing passes the address of self_
 * to the entry point, which reaches the queries, the grid selection and RDprint1 through the
 * TF_Fretes_CTRC contract. Button handlers run inside guarded(), which turns exceptions into
 * message boxes, while errors during construction go to the caller.
 */
#include "host/freight_bill_window.h"

#include "host/freight_bill_statements.h"
#include "platform/core/entry_status.h"
#include "platform/core/errors.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/services.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

// Without a grid the selection is empty. That is the state before the constructor assigns the grid
// and after the destructor clears it.
std::vector<platform::db::Query::Bookmark> FreightBillWindow::GridSelection::selectedRows() const
{
    return grid ? grid->selectedRows() : std::vector<platform::db::Query::Bookmark>{};
}

// Base classes are constructed before members, so TF_Fretes_CTRC receives selection_ before that
// object exists. Its constructor may keep the reference but must not ask for the selected rows.
FreightBillWindow::FreightBillWindow(const QString &databaseName, double company, cargas_entry_point printBrantol,
                                     cargas_entry_point printSelvaris, QWidget *parent)
    : platform::ui::Form(parent), TF_Fretes_CTRC(selection_, databaseName),
      DBLookupComboBox1(new platform::ui::DBLookupComboBox(this)),
      cbPendentes(new QCheckBox(QStringLiteral("Pendentes"), this)),
      cbImpressos(new QCheckBox(QStringLiteral("Impressos"), this)),
      cbCancelados(new QCheckBox(QStringLiteral("Cancelados"), this)),
      AdrockDateTimeEdit1(new platform::ui::DateEdit(this)), AdrockDateTimeEdit2(new platform::ui::DateEdit(this)),
      B_Localizar(new QPushButton(QStringLiteral("&Localizar"), this)),
      B_ImprimirBrantol(new QPushButton(QStringLiteral("Imprimir CTRC - &Brantol"), this)),
      B_ImprimirSelvaris(new QPushButton(QStringLiteral("Imprimir CTRC - &Selvaris"), this)),
      Q_Empresa(databaseName), presenter_(this), grid_(new platform::ui::DBGrid(this)), printBrantol_(printBrantol),
      printSelvaris_(printSelvaris)
{
    setWindowTitle(QStringLiteral("Conhecimentos de Transporte Rodoviário de Cargas (CTRC)"));
    // The statements must be in place before ReloadBillList() binds parameters and opens Q_Fretes
    // at the end of this constructor.
    setUpFreightBillComponents(*this);
    RDprint1.setOutput(&presenter_);
    selection_.grid = grid_;

    Q_Empresa.setSql(companyListSql());
    DS_Empresa.setDataSet(&Q_Empresa);
    DS_Fretes.setDataSet(&Q_Fretes);
    DBLookupComboBox1->setListSource(&DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumContentsLength(30);
    cbPendentes->setChecked(true);
    const QDate today = QDate::currentDate();
    // The period starts as the current month up to today: opened on 17 March, it runs from 1 March
    // to 17 March.
    AdrockDateTimeEdit1->setDate(platform::DateTime::fromQDate(QDate(today.year(), today.month(), 1)));
    AdrockDateTimeEdit2->setDate(platform::DateTime::fromQDate(today));

    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&DS_Fretes);
    grid_->setMultiSelect(true);
    grid_->setReadOnly(true);
    grid_->addColumn(QStringLiteral("NUMERO_CTRC"), QStringLiteral("Número"), 70);
    grid_->addColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 80);
    grid_->addColumn(QStringLiteral("SITUACAO"), QStringLiteral("Sit."), 40);
    grid_->addColumn(QStringLiteral("NOME_REMETENTE"), QStringLiteral("Remetente"), 220);
    grid_->addColumn(QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("Destinatário"), 220);
    grid_->addColumn(QStringLiteral("DESCRICAO_QUEMPAGA"), QStringLiteral("Frete"), 70);
    grid_->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor total"), 90);
    grid_->addColumn(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), QStringLiteral("Transportadora"), 200);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    filters->addWidget(DBLookupComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("Emissão de"), this));
    filters->addWidget(AdrockDateTimeEdit1);
    filters->addWidget(new QLabel(QStringLiteral("até"), this));
    filters->addWidget(AdrockDateTimeEdit2);
    filters->addWidget(cbPendentes);
    filters->addWidget(cbImpressos);
    filters->addWidget(cbCancelados);
    filters->addWidget(B_Localizar);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Selecione os conhecimentos com Ctrl ou Shift e clique."), this));
    buttons->addStretch();
    buttons->addWidget(B_ImprimirBrantol);
    buttons->addWidget(B_ImprimirSelvaris);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    // The stretch factor gives the grid the extra height when the window grows.
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(1100, 600);

    // The reload needs guarded() here because ReloadBillList() lets its errors through; print()
    // brings its own guard.
    connect(B_Localizar, &QPushButton::clicked, this, [this] { guarded([this] { ReloadBillList(); }); });
    connect(B_ImprimirBrantol, &QPushButton::clicked, this, [this] { print(printBrantol_); });
    connect(B_ImprimirSelvaris, &QPushButton::clicked, this, [this] { print(printSelvaris_); });

    Q_Empresa.open();
    // The company must be chosen before the reload, since filter() reads it back from this combo
    // box. Neither the open above nor the reload below is guarded, so a failed query leaves the
    // constructor as an exception and no window is shown.
    DBLookupComboBox1->setKeyValue(platform::Variant(company));
    ReloadBillList();
    // The mask asks for two decimals and at least one digit before them, so half a unit keeps its
    // leading zero.
    Q_Fretes.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
}

// After this body the members go first, then TF_Fretes_CTRC with Q_Fretes, and last the Form base,
// whose QWidget part deletes the child widgets. The grid and the combo box therefore outlive the
// data sources and queries they were bound to.
FreightBillWindow::~FreightBillWindow()
{
    // The grid reads the list until it goes: unbind both before the queries are destroyed.
    selection_.grid = nullptr;
    grid_->setDataSource(nullptr);
    DBLookupComboBox1->setListSource(nullptr);
}

// The returned pointer is valid only until the window closes, because Qt then deletes the object.
// A caller must neither delete it after that nor keep using it.
FreightBillWindow *FreightBillWindow::open(const QString &databaseName, double company, cargas_entry_point printBrantol,
                                           cargas_entry_point printSelvaris, QWidget *parent)
{
    auto *window = new FreightBillWindow(databaseName, company, printBrantol, printSelvaris, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

// Nothing is connected to the filter controls themselves, so a changed date or check box takes
// effect only at the next reload.
FreightBillFilter FreightBillWindow::filter() const
{
    FreightBillFilter f;
    f.company = DBLookupComboBox1->keyValue().asFloat();
    f.pending = cbPendentes->isChecked();
    f.printed = cbImpressos->isChecked();
    f.cancelled = cbCancelados->isChecked();
    f.firstDate = AdrockDateTimeEdit1->date();
    f.lastDate = AdrockDateTimeEdit2->date();
    return f;
}

void FreightBillWindow::ReloadBillList() { reloadFreightBillList(Q_Fretes, filter()); }

// The entry point gets the address of self_, not of a FreightBillWindow pointer. TF_Fretes_CTRC is
// the second base class, so its part of the object has a different address from the window's, and
// only a variable of the contract's own pointer type holds the right one. A failure inside the
// entry point is read from entryPointStatus() directly after the call and rethrown, so that
// guarded() shows it like any other error.
void FreightBillWindow::print(cargas_entry_point entryPoint)
{
    guarded([&] {
        if (!entryPoint)
            throw platform::Error(QStringLiteral("A impressão não está disponível: o módulo não foi carregado."));
        entryPoint(&self_, nullptr, nullptr);
        const platform::EntryPointStatus status = platform::entryPointStatus();
        if (status.failed)
            throw platform::Error(status.message);
    });
}

// Exceptions must not escape from a slot into Qt's event loop, so this is the boundary for the
// button handlers. Abort ends the action without a message; Error and other standard exceptions
// show their text under the window's title. The window stays open in each case.
void FreightBillWindow::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const platform::Abort &) {
    } catch (const platform::Error &e) {
        platform::ui::services().messageBox(platform::ui::MessageKind::Error, e.message(), windowTitle(),
                                            platform::ui::ButtonOk, this);
    } catch (const std::exception &e) {
        platform::ui::services().messageBox(platform::ui::MessageKind::Error, QString::fromLocal8Bit(e.what()),
                                            windowTitle(), platform::ui::ButtonOk, this);
    }
}

} // namespace host
