#include "platform/core/floating_point_guard.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kTrapped = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// A host that traps divisions by zero (as a Delphi program does) calls into the module: there the
// default environment gives infinities and NaNs, and the host gets its traps back with no
// exception left pending from the module's work.
TEST(FloatingPointGuard, TheModuleComputesInTheDefaultEnvironmentAndTheHostKeepsItsOwn)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_NE(feenableexcept(kTrapped), -1);
    volatile double zero = 0.0;
    double quotient = 0;
    double invalid = 0;
    {
        const platform::FloatingPointGuard guard;
        EXPECT_EQ(fegetexcept(), 0);
        quotient = 1.0 / zero;
        invalid = zero / zero;
        EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    }
    const int trappedAfterwards = fegetexcept();
    const int pendingAfterwards = std::fetestexcept(FE_ALL_EXCEPT);
    fedisableexcept(kTrapped);
    EXPECT_TRUE(std::isinf(quotient));
    EXPECT_TRUE(std::isnan(invalid));
    EXPECT_EQ(trappedAfterwards, kTrapped);
    EXPECT_EQ(pendingAfterwards, 0);
}

TEST(FloatingPointGuard, TheHostsRoundingModeComesBack)
{
    std::fesetround(FE_UPWARD);
    {
        const platform::FloatingPointGuard guard;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    }
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
}

} // namespace
