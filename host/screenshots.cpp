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
#include "platform/ui/print_progress.h"
#include "platform/ui/printer_setup_dialog.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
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

// The whole history of the company: pictures the busy panel while the statement runs, then the
// list with its footers.
void shootLongInquiry(Camera &camera, QWidget *inquiry)
{
    inquiry->findChild<platform::ui::DateEdit *>()->setDate(platform::DateTime::fromDate(2000, 1, 1));
    QToolButton *search = nullptr;
    for (auto *button : inquiry->findChildren<QToolButton *>())
        if (button->text() == QStringLiteral("&Localizar"))
            search = button;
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
        shootPrintPreview(camera, module, company);
        shootPrinting(camera);
        module.libExit();
        return 0;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "cargas-screenshots: %s\n", qPrintable(e.message()));
        return 1;
    }
}
