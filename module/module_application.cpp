/*
 * Keeps one hidden widget as the root of the module's windows, created on demand, and a
 * QApplication only where the process lacks one. Widgets need a living application, so release()
 * belongs before releaseQtApplication().
 */
#include "module/module_application.h"

#include <QApplication>
#include <QPointer>

namespace {

// Becomes null when the widget is destroyed, so owner() can then create a new one.
QPointer<QWidget> ownerWidget;
QApplication *ownApplication = nullptr;

} // namespace

void ModuleApplication::ensureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    // A host without Qt: the module has an application of its own until it is released.
    static int argc = 1;
    // QApplication keeps referring to argc and argv, so they must outlive this call.
    static char name[] = "cargas";
    static char *argv[] = {name, nullptr};
    ownApplication = new QApplication(argc, argv);
}

void ModuleApplication::releaseQtApplication()
{
    delete ownApplication;
    ownApplication = nullptr;
}

QWidget *ModuleApplication::owner()
{
    if (!ownerWidget) {
        ownerWidget = new QWidget(nullptr, Qt::Window);
        ownerWidget->setObjectName(QStringLiteral("CargasModuleApplication"));
        ownerWidget->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return ownerWidget;
}

bool ModuleApplication::owns(const QWidget *window)
{
    for (const QWidget *w = window; w && ownerWidget; w = w->parentWidget()) {
        if (w == ownerWidget)
            return true;
    }
    return false;
}

void ModuleApplication::release() { delete ownerWidget.data(); }
