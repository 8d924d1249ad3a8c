#include "tests/support/offscreen_application.h"

#include "platform/core/format_settings.h"

#include <QLocale>

namespace testing_support {

std::unique_ptr<QApplication> offscreenApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto app = std::make_unique<QApplication>(argc, argv);
    platform::moduleFormatSettings() = platform::FormatSettings::fromLocale(brazil);
    return app;
}

} // namespace testing_support
