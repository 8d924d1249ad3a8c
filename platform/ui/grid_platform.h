#pragma once
// Start-up and shut-down of the grid controls inside a loaded library: the module runs the first
// before it creates any grid and the second after the last grid is gone.
namespace platform::ui {

void initializeGridPlatform();
// Drops the grid translations loaded for the module.
void finalizeGridPlatform();

} // namespace platform::ui
