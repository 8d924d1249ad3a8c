// cargas.dll's entry point. Nothing starts here: DllMain runs under the loader lock, where creating
// windows or threads can deadlock the host, so the first entry point starts the module instead.
#include "module/module_startup.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // A host that frees the library without LibExit would leave windows whose code is gone. At
    // process exit (reserved not null) the process's windows go with it.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        ModuleRelease();
    return TRUE;
}
