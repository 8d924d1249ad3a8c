#pragma once
// Windows only: the system's own text for an error code (GetLastError), for causes the module has
// no words of its own for.
#include <QString>

namespace platform {

// FormatMessageW's text in the system's language, without the final full stop and line break;
// "erro <code> do sistema" when the system has none.
QString windowsErrorText(unsigned long code);

} // namespace platform
