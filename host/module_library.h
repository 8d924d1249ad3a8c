#pragma once
// The module as a host sees it: libcargas.so loaded with dlopen and its five entry points resolved
// by name. Each call reports the error the module left for the host, if any.
#include "cargas/cargas.h"

#include <QString>

class ModuleLibrary {
public:
    // Loads the library; raises platform::Error with dlerror()'s text when it cannot.
    explicit ModuleLibrary(const QString &path);
    ~ModuleLibrary();  // unloads (after LibExit when the host forgot it)
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    // Each raises platform::Error with the module's message when the call failed.
    void dbSync(const cargas_db_handle *handle);
    void showShippedLoads(bool modal);
    void printBrantol(void *windowVariable);
    void printSelvaris(void *windowVariable);
    void libExit();

    cargas_entry_point printBrantolEntry() const { return brantol_; }
    cargas_entry_point printSelvarisEntry() const { return selvaris_; }

    // The library file beside the running executable.
    static QString besideExecutable();

private:
    static void call(cargas_entry_point entry, void *first, void *second, void *third);

    void *handle_ = nullptr;
    bool exited_ = false;
    cargas_entry_point dbSync_ = nullptr;
    cargas_entry_point shippedLoads_ = nullptr;
    cargas_entry_point brantol_ = nullptr;
    cargas_entry_point selvaris_ = nullptr;
    cargas_entry_point libExit_ = nullptr;
};
