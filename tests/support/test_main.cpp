// Entry point of every test executable: an offscreen QApplication under the pinned pt_BR locale,
// with the recording platform services installed and reset before each test.
#include "platform/core/format_settings.h"
#include "tests/support/recording_services.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class ResetServices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        testing_support::services().reset();
        platform::ui::setServices(&testing_support::services());
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    QApplication app(argc, argv);
    platform::moduleFormatSettings() = platform::FormatSettings::fromLocale(brazil);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetServices);
    platform::ui::setServices(&testing_support::services());
    return RUN_ALL_TESTS();
}
