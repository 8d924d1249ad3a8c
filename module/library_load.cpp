// Runs the module's start-up when the host loads libcargas.so. Only the shared library has this
// file; tests that link the module directly call ModuleStartup themselves.
#include "module/module_startup.h"

#include <QCoreApplication>

namespace {

__attribute__((constructor)) void onLibraryLoad() { ModuleStartup(); }

// A host that unloads the library without LibExit would leave windows whose code is gone.
__attribute__((destructor)) void onLibraryUnload()
{
    if (ModuleIsLoaded() && QCoreApplication::instance())
        ModuleRelease();
}

} // namespace
