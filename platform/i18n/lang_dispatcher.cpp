/*
 * Keeps the active language number and signals a change after storing it, so a listener already
 * reads the new value.
 */
#include "platform/i18n/lang_dispatcher.h"

namespace platform::i18n {

LangDispatcher::LangDispatcher(const QStringList &languages, QObject *parent) : QObject(parent), languages_(languages) {}

void LangDispatcher::setActiveLanguage(int language)
{
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(language);
}

} // namespace platform::i18n
