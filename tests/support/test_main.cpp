// Entry point of every test executable: an offscreen QApplication under the pinned pt_BR locale,
// with the recording platform services installed and reset before each test, as is the printer
// set-up the user chose.
#include "platform/ui/printer_choice.h"
#include "tests/support/offscreen_application.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

namespace {

class ResetServices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        testing_support::services().reset();
        platform::ui::setServices(&testing_support::services());
        platform::ui::setSessionPrinterChoice(std::nullopt);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const auto app = testing_support::offscreenApplication(argc, argv);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetServices);
    platform::ui::setServices(&testing_support::services());
    return RUN_ALL_TESTS();
}
