#pragma once
// The floating-point environment a call into the module runs with. A host may run with x87
// exceptions unmasked and another precision (a Delphi program does): Qt and the C runtime expect
// the default environment, in which a division by zero gives an infinity instead of a trap. The
// guard sets the default on entry and gives the host back its own environment, flags included, on
// every way out, so nothing the module computed leaves a pending exception behind.
#include <cfenv>

namespace platform {

class FloatingPointGuard {
public:
    FloatingPointGuard()
    {
        std::fegetenv(&host_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~FloatingPointGuard() { std::fesetenv(&host_); }
    FloatingPointGuard(const FloatingPointGuard &) = delete;
    FloatingPointGuard &operator=(const FloatingPointGuard &) = delete;

private:
    std::fenv_t host_;
};

} // namespace platform
