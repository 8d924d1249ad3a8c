#include "platform/i18n/qt_language.h"

#include "platform/i18n/lang_dispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <optional>

namespace platform::i18n {
namespace {

constexpr int kPortuguese = 1;

// What the module changed in the host's application: the translation it installed and the default
// locale the host had before.
struct QtLanguageState {
    std::unique_ptr<QTranslator> translator;
    std::optional<QLocale> hostLocale;
};

QtLanguageState &state()
{
    static QtLanguageState instance;
    return instance;
}

void usePortuguese()
{
    QtLanguageState &s = state();
    if (s.hostLocale)
        return;  // already in Portuguese
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    s.hostLocale = QLocale();
    QLocale::setDefault(brazil);
    // Without the translation files installed Qt's texts stay in English; the module works on.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        s.translator = std::move(translator);
}

} // namespace

void applyQtLanguage(int language)
{
    if (language == kPortuguese)
        usePortuguese();
    else
        releaseQtLanguage();
}

void followLanguage(LangDispatcher &dispatcher)
{
    applyQtLanguage(dispatcher.activeLanguage());
    QObject::connect(&dispatcher, &LangDispatcher::languageChanged, &dispatcher, &applyQtLanguage);
}

void releaseQtLanguage()
{
    QtLanguageState &s = state();
    if (s.translator) {
        QCoreApplication::removeTranslator(s.translator.get());
        s.translator.reset();
    }
    if (s.hostLocale) {
        QLocale::setDefault(*s.hostLocale);
        s.hostLocale.reset();
    }
}

} // namespace platform::i18n
