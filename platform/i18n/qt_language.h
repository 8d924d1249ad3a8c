#pragma once
// Qt's own texts (standard buttons, the file and print dialogs, the date edit's calendar) in the
// module's language, without touching what the host's own windows show. Language 1, Portuguese,
// gives the module's windows (and the dialogs and pop-ups they own) the Brazilian Portuguese locale,
// and installs Qt's Brazilian Portuguese translation while one of them is on screen: Qt translates
// its texts application-wide, so the translation is removed when the last module window goes and
// the host's windows speak their own language again. The host's default locale is never changed.
// Any other language leaves Qt's texts and the locale to the host. Main (UI) thread only, with a
// QCoreApplication.
#include <functional>

class QWidget;

namespace platform::i18n {

class LangDispatcher;

// Which windows are the module's (the owner of its windows and every window under it).
using ModuleWindowTest = std::function<bool(const QWidget *window)>;

// Starts watching the module's windows; until released, the language applies to them.
void watchModuleWindows(ModuleWindowTest isModuleWindow);
// Makes `window` one of the module's whatever its owner (the module's message boxes and file and
// print dialogs, also those shown without an owner).
void markModuleWindow(QWidget &window);
// 1 Portuguese, 2 Spanish, 3 English (the dispatcher's numbering).
void applyQtLanguage(int language);
// Applies the dispatcher's language now and whenever it changes, while the dispatcher lives.
void followLanguage(LangDispatcher &dispatcher);
// Stops watching and removes the translation (the library's release).
void releaseQtLanguage();

} // namespace platform::i18n
