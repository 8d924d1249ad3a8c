#pragma once
// Start-up and release of the module: the singletons every screen shares, in their fixed order.
// UI thread only.

// Runs once when the library is loaded (and in tests that link the module directly).
void ModuleStartup();
// Releases the singletons in order, then the grid platform. Harmless when repeated.
void ModuleRelease();
// True between ModuleStartup and ModuleRelease.
bool ModuleIsLoaded();
