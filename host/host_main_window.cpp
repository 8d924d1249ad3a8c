/*
 * Turns menu choices into calls on the module and shows what they raise as an error box. Both
 * inquiry items go through showShippedLoads and the freight-bill item through the constructor's
 * callback; either path ends in report. The window only borrows the ModuleLibrary, which must
 * outlive it.
 */
#include "host/host_main_window.h"

#include "host/module_library.h"
#include "platform/core/errors.h"
#include "platform/ui/services.h"

#include <QLabel>
#include <QMenuBar>

HostMainWindow::HostMainWindow(ModuleLibrary &module, std::function<void()> openFreightBills, QWidget *parent)
    : QMainWindow(parent), module_(module)
{
    setWindowTitle(QStringLiteral("ERP - host de demonstração do módulo Cargas"));
    auto *text = new QLabel(QStringLiteral("Use o menu Módulos para abrir as telas do módulo Cargas."), this);
    text->setAlignment(Qt::AlignCenter);
    setCentralWidget(text);

    QMenu *modules = menuBar()->addMenu(QStringLiteral("&Módulos"));
    modules->addAction(QStringLiteral("Consulta Cargas Expedidas"), this, [this] { showShippedLoads(true); });
    modules->addAction(QStringLiteral("Consulta Cargas Expedidas (não modal)"), this, [this] { showShippedLoads(false); });
    // Calling an empty std::function throws std::bad_function_call, so without a callback the item
    // is left out.
    if (openFreightBills)
        modules->addAction(QStringLiteral("Fretes CTRC..."), this, [this, openFreightBills] {
            // Caught here because Qt does not support exceptions that leave a slot.
            try {
                openFreightBills();
            } catch (const std::exception &e) {
                report(e);
            }
        });
    modules->addSeparator();
    modules->addAction(QStringLiteral("Sai&r"), this, &QMainWindow::close);
    resize(900, 600);
}

void HostMainWindow::showShippedLoads(bool modal)
{
    try {
        module_.showShippedLoads(modal);
    } catch (const std::exception &e) {
        report(e);
    }
}

void HostMainWindow::report(const std::exception &error)
{
    // Other exceptions carry only what(), read here in the local 8-bit encoding.
    const auto *ours = dynamic_cast<const platform::Error *>(&error);
    platform::ui::services().messageBox(platform::ui::MessageKind::Error,
                                        ours ? ours->message() : QString::fromLocal8Bit(error.what()),
                                        windowTitle(), platform::ui::ButtonOk, this);
}
