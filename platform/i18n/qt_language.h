#pragma once
// Qt's own texts (standard buttons, the file and print dialogs, the date edit's calendar) in the
// module's language. Language 1, Portuguese, installs Qt's Brazilian Portuguese translation on the
// application and makes pt_BR the default locale of the controls created from then on; any other
// language gives Qt its own texts and the host its default locale back. However often it is applied,
// at most one translation of ours is installed. Main (UI) thread only, with a QCoreApplication.
namespace platform::i18n {

class LangDispatcher;

// 1 Portuguese, 2 Spanish, 3 English (the dispatcher's numbering).
void applyQtLanguage(int language);
// Applies the dispatcher's language now and whenever it changes, while the dispatcher lives.
void followLanguage(LangDispatcher &dispatcher);
// Removes the translation and restores the host's default locale (the library's release).
void releaseQtLanguage();

} // namespace platform::i18n
