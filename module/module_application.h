#pragma once
// The module's own application object, apart from the host's: a hidden top-level widget that owns
// every window and data module the module creates. A QApplication is created only when the host
// has none. UI thread only.
#include <QWidget>

class ModuleApplication {
public:
    // Creates the QApplication when the process has none.
    static void ensureQtApplication();
    // Destroys the QApplication ensureQtApplication created, if it did; a host's own stays.
    static void releaseQtApplication();
    // The owner of the module's windows (created on first use: the application's top-level handle).
    static QWidget *owner();
    // Whether `window` is one of the module's: the owner or a window under it (also a dialog or
    // pop-up of such a window). Never creates the owner.
    static bool owns(const QWidget *window);
    // Destroys the owner and every window still under it.
    static void release();
};
