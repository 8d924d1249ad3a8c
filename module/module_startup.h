#pragma once
// Start-up and release of the module: the singletons every screen shares, in their fixed order.
// UI thread only.

class TF_Erro;

// The error window, created at start-up; DBSync makes it the application's error hook.
extern TF_Erro *F_Erro;

// Runs once when the library is loaded (and in tests that link the module directly).
void ModuleStartup();
// Runs ModuleStartup unless it already ran since the library was loaded: where start-up cannot run
// at load time (Windows runs that under the loader lock), the first entry point starts the module.
void ModuleStartupOnce();
// Releases the singletons in order, then the grid platform, then the QApplication the module
// created (none survives the library's code). Harmless when repeated.
void ModuleRelease();
// True between ModuleStartup and ModuleRelease.
bool ModuleIsLoaded();
