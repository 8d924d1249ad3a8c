#pragma once
// The demo host's main window: a menu that opens the module's windows through its entry points,
// as the ERP does, and quits through LibExit.
#include <QMainWindow>
#include <functional>

class ModuleLibrary;

class HostMainWindow : public QMainWindow {
public:
    // `openFreightBills` opens the host's freight-bill window (empty when not available).
    HostMainWindow(ModuleLibrary &module, std::function<void()> openFreightBills, QWidget *parent = nullptr);

private:
    void showShippedLoads(bool modal);
    void report(const std::exception &error);

    ModuleLibrary &module_;
};
