#pragma once
// A grid view's layout as the user leaves it (the columns' order, widths and visibility, and the
// sort), kept in settings and put back the next time. Columns are known by their component names:
// a stored name the view does not have, and any stored value that makes no sense, are passed over,
// so a changed window or a damaged file never costs more than the layout. Columns the user cannot
// show or hide keep their visibility. Main (UI) thread only.
#include <QString>
#include <memory>

class QSettings;

namespace platform::ui {

class GridView;

// The module's settings for the user of the machine: organisation and application "Cargas", an
// INI file in the user's configuration folder (tests point QSettings::setPath elsewhere).
std::unique_ptr<QSettings> userSettings();

// Both work in the settings group `group`, e.g. "TF_ConsultaCargasExpedidas/View_Romaneio".
void saveGridLayout(const GridView &view, QSettings &settings, const QString &group);
void restoreGridLayout(GridView &view, QSettings &settings, const QString &group);

} // namespace platform::ui
