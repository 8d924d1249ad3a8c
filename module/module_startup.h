#pragma once
// Start-up and release of the module: the singletons every screen shares, in their fixed order.
// UI thread only.

class TF_Erro;

// The error window, created at start-up; DBSync makes it the application's error hook.
extern TF_Erro *F_Erro;

// Runs once when the library is loaded (and in tests that link the module directly).
void ModuleStartup();
// Releases the singletons in order, then the grid platform. Harmless when repeated.
void ModuleRelease();
// True between ModuleStartup and ModuleRelease.
bool ModuleIsLoaded();
