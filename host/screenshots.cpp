// cargas-screenshots: pictures of the module's windows for the documentation, taken on a demo
// database through the same entry points the demo host calls, as a user would reach each window.
// Usage: cargas-screenshots DATABASE_FILE OUTPUT_FOLDER (run it on a display, e.g. under xvfb-run).
#include "host/freight_bill_window.h"
#include "host/host_session.h"
#include "host/module_library.h"
#include "platform/core/errors.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/print_progress.h"
#include "platform/ui/printer_setup_dialog.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

class Camera {
public:
    explicit Camera(const QString &folder) : folder_(folder) {}

    void shoot(QWidget *window, const QString &name)
    {
        QApplication::processEvents();
        const QString file = folder_.filePath(name + QStringLiteral(".png"));
        if (!window->grab().save(file))
            throw platform::Error(QStringLiteral("cannot write %1").arg(file));
        std::fprintf(stderr, "%s\n", qPrintable(file));
    }

    // Runs `open`, which shows a modal window; pictures that window and closes it.
    void shootModal(const std::function<void()> &open, const QString &name)
    {
        QTimer::singleShot(300, [this, name] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                std::fprintf(stderr, "no window opened for %s\n", qPrintable(name));
                return;
            }
            shoot(modal, name);
            modal->close();
        });
        open();
    }

private:
    QDir folder_;
};

QWidget *topLevel(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    throw platform::Error(QStringLiteral("no %1 window is open").arg(QLatin1String(className)));
}

QToolButton *toolButton(QWidget *window, const QString &caption)
{
    for (auto *button : window->findChildren<QToolButton *>())
        if (button->text() == caption)
            return button;
    throw platform::Error(QStringLiteral("no button %1").arg(caption));
}

// The whole history of the company: pictures the busy panel while the statement runs, then the
// list with its footers.
void shootLongInquiry(Camera &camera, QWidget *inquiry)
{
    inquiry->findChild<platform::ui::DateEdit *>()->setDate(platform::DateTime::fromDate(2000, 1, 1));
    QToolButton *search = toolButton(inquiry, QStringLiteral("&Localizar"));
    auto *poll = new QTimer(inquiry);
    QObject::connect(poll, &QTimer::timeout, inquiry, [&camera, inquiry, poll] {
        auto *panel = inquiry->findChild<platform::ui::BusyPanel *>();
        if (panel && panel->isVisible()) {
            poll->stop();
            camera.shoot(inquiry, QStringLiteral("inquiry-busy"));
        }
    });
    poll->start(400);
    search->click();  // returns when the statement has run
    if (poll->isActive())
        std::fprintf(stderr, "the inquiry ended before its busy panel showed; no inquiry-busy picture\n");
    delete poll;
    // The figures and their footers are the grid's right-hand columns.
    QScrollBar *across = inquiry->findChild<QTableView *>()->horizontalScrollBar();
    across->setValue(across->maximum());
    camera.shoot(inquiry, QStringLiteral("inquiry-history"));
}

void shootInquiry(Camera &camera, ModuleLibrary &module)
{
    module.showShippedLoads(false);
    QWidget *inquiry = topLevel("TF_ConsultaCargasExpedidas");
    inquiry->resize(1200, 640);
    camera.shoot(inquiry, QStringLiteral("inquiry"));

    auto *grid = inquiry->findChild<QTableView *>();
    const QRect firstRow = grid->visualRect(grid->model()->index(0, 2));
    camera.shootModal([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, firstRow.center()); },
                      QStringLiteral("detail"));

    // F3 in the carrier's code field: two tabs after the two dates.
    camera.shootModal(
        [&] {
            QWidget *focus = inquiry->focusWidget();
            for (int i = 0; focus && i < 8 && !focus->inherits("TNumEdit"); ++i) {
                QTest::keyClick(focus, Qt::Key_Tab);
                focus = inquiry->focusWidget();
            }
            QTest::keyClick(focus, Qt::Key_F3);
        },
        QStringLiteral("lookup"));
    shootLongInquiry(camera, inquiry);
    inquiry->close();
}

// The analysis an installation switches on: the month's loads grouped by carrier (scrolled to the
// figures, the groups' labels keep to the left), the chart by carrier, and the first page of the
// printout (printed to PDF through the print dialog, turned into a picture by pdftoppm).
void shootAnalysis(Camera &camera, ModuleLibrary &module, const QString &folder)
{
    QTemporaryDir config;
    const QString configFile = config.filePath(QStringLiteral("cargas.conf"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write("[consulta]\nanalise=true\n") < 0)
        throw platform::Error(QStringLiteral("cannot write %1").arg(configFile));
    file.close();
    qputenv("CARGAS_CONFIG", QFile::encodeName(configFile));
    module.showShippedLoads(false);
    QWidget *inquiry = topLevel("TF_ConsultaCargasExpedidas");
    inquiry->resize(1380, 700);
    const platform::DateTime today = platform::DateTime::now();
    inquiry->findChild<platform::ui::DateEdit *>()->setDate(
        platform::DateTime::fromDate(today.toQDateTime().date().year(), today.toQDateTime().date().month(), 1));
    toolButton(inquiry, QStringLiteral("&Localizar"))->click();
    auto *grid = inquiry->findChild<platform::ui::GridView *>();
    int carrier = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).binding().fieldName == QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"))
            carrier = c;
    grid->groupByColumn(carrier);
    // Every group closed but the second, so that several group rows show.
    platform::ui::DataSetModel *model = grid->dataModel();
    for (int g = 0; g < int(model->groups().size()); ++g)
        model->setExpanded(g, g == 1);
    QTableView *table = grid->table();
    table->horizontalScrollBar()->setValue(table->horizontalHeader()->sectionPosition(carrier));
    camera.shoot(inquiry, QStringLiteral("inquiry-grouped"));
    camera.shootModal([&] { toolButton(inquiry, QStringLiteral("&Gráfico"))->click(); }, QStringLiteral("chart"));

    // The dialog's own "print to file" choice decides where the PDF goes (without printers, it is
    // the one chosen); accepting sets the printer up from the dialog.
    QString pdf;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&pdf, &answer] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        dialog->accept();
        pdf = dialog->printer()->outputFileName();
    });
    answer.start(200);
    toolButton(inquiry, QStringLiteral("&Imprime"))->click();
    if (pdf.isEmpty())
        throw platform::Error(QStringLiteral("the printout went to a printer, not to a PDF file"));
    const QString picture = QDir(folder).filePath(QStringLiteral("report"));
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, picture}) != 0)
        std::fprintf(stderr, "pdftoppm could not turn %s into a picture\n", qPrintable(pdf));
    else
        std::fprintf(stderr, "%s.png\n", qPrintable(picture));
    QFile::remove(pdf);
    inquiry->close();
    qunsetenv("CARGAS_CONFIG");
}

void shootPrintPreview(Camera &camera, ModuleLibrary &module, double company)
{
    auto *bills = host::FreightBillWindow::open(QString::fromLatin1(HostSession::kDatabaseName), company,
                                                module.printBrantolEntry(), module.printSelvarisEntry());
    bills->AdrockDateTimeEdit1->setDate(platform::DateTime::fromDate(2000, 1, 1));
    bills->B_Localizar->click();
    for (int row = 0; row < 3; ++row)
        bills->grid()->selectRow(row, true);
    camera.shoot(bills, QStringLiteral("freight-bills"));
    camera.shootModal([&] { bills->B_ImprimirBrantol->click(); }, QStringLiteral("print-preview"));
    bills->close();
}

// The preview's printer set-up and the progress window of a text-mode print. Both are built here
// rather than reached through the preview: the set-up lists the print manager's queues, which the
// machine taking the pictures need not have, and the progress window shows only while a job is sent.
void shootPrinting(Camera &camera)
{
    using platform::print::PrintQueue;
    using platform::print::QueueState;
    const std::vector<PrintQueue> queues = {
        {QStringLiteral("laser-escritorio"), QStringLiteral("Laser do escritório"), QueueState::Stopped, true, false},
        {QStringLiteral("matricial-expedicao"), QStringLiteral("Matricial da expedição (formulário contínuo)"), QueueState::Idle,
         true, true},
        {QStringLiteral("matricial-faturamento"), QStringLiteral("Matricial do faturamento"), QueueState::Printing, true, false},
    };
    platform::ui::PrinterSetupDialog setup(queues, {QString(), platform::print::PrinterModel::TextMode, 1},
                                           QStringLiteral("Configuração"));
    setup.show();
    camera.shoot(&setup, QStringLiteral("printer-setup"));

    platform::print::PageSetup page;
    page.title = QStringLiteral("Emissão dos Fretes");
    const platform::print::PrintDocument document(page);
    const auto progress = platform::ui::showPrintProgress(document, 100, true);
    progress->setValue(40);
    camera.shoot(progress.get(), QStringLiteral("print-progress"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cargas-screenshots DATABASE_FILE OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const double company = 1;
        const QString file = QString::fromLocal8Bit(argv[1]);
        if (!QFile::exists(file))
            throw platform::Error(QStringLiteral("database file %1 not found").arg(file));
        HostSession session(QDir(file).absolutePath(), company);
        session.writeSessionRows(1);
        ModuleLibrary module(ModuleLibrary::besideExecutable());
        module.dbSync(session.handle());
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        Camera camera(QString::fromLocal8Bit(argv[2]));
        shootInquiry(camera, module);
        shootAnalysis(camera, module, QString::fromLocal8Bit(argv[2]));
        shootPrintPreview(camera, module, company);
        shootPrinting(camera);
        module.libExit();
        return 0;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "cargas-screenshots: %s\n", qPrintable(e.message()));
        return 1;
    }
}
