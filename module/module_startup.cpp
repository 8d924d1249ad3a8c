#include "module/module_startup.h"

#include "errors/TF_Erro.h"
#include "lookup/lookup_dialogs.h"
#include "module/module_application.h"
#include "platform/core/format_settings.h"
#include "platform/i18n/qt_language.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/form.h"
#include "platform/ui/grid_platform.h"
#include "session/data_module_library.h"

TF_Erro *F_Erro = nullptr;

namespace {

bool loaded = false;
bool startedSinceLoad = false;

// Copies the reference, clears the module-wide variable, then destroys the object.
template <typename T>
void release(T *&variable)
{
    T *object = variable;
    variable = nullptr;
    delete object;
}

} // namespace

void ModuleStartup()
{
    ModuleApplication::ensureQtApplication();
    // The module's windows and those without an owner that only the module creates (its forms);
    // language 1 until the hand-over selects another.
    platform::i18n::watchModuleWindows([](const QWidget *window) {
        for (const QWidget *w = window; w; w = w->parentWidget()) {
            if (qobject_cast<const platform::ui::Form *>(w))
                return true;
        }
        return ModuleApplication::owns(window);
    });
    platform::i18n::applyQtLanguage(1);
    platform::ui::initializeGridPlatform();
    QWidget *owner = ModuleApplication::owner();
    lookup::CreateLookupDialogs(owner);
    F_Erro = new TF_Erro(owner);
    DataModule_Library = new TDataModule_Library(owner);
    platform::i18n::followLanguage(DataModule_Library->siLangDispatcher_Main);
    platform::moduleFormatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::moduleFormatSettings().dateSeparator = QLatin1Char('/');
    loaded = true;
    startedSinceLoad = true;
}

void ModuleStartupOnce()
{
    if (!startedSinceLoad)
        ModuleStartup();
}

void ModuleRelease()
{
    if (!loaded)
        return;
    platform::ui::setErrorHook({});
    lookup::DestroyLookupDialogs();
    release(F_Erro);
    release(DataModule_Library);
    // Windows the host left open go too: none may outlive the library's code.
    ModuleApplication::release();
    platform::ui::finalizeGridPlatform();
    platform::i18n::releaseQtLanguage();
    ModuleApplication::releaseQtApplication();
    loaded = false;
}

bool ModuleIsLoaded() { return loaded; }
