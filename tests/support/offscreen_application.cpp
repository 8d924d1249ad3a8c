#include "tests/support/offscreen_application.h"

#include "platform/core/format_settings.h"

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

namespace testing_support {

std::unique_ptr<QApplication> offscreenApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto app = std::make_unique<QApplication>(argc, argv);
    platform::moduleFormatSettings() = platform::FormatSettings::fromLocale(brazil);
    // What windows remember for the user goes to a folder of the run's own, never to the home folder.
    static const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return app;
}

} // namespace testing_support
