/*
 * Applies a language number to the module's windows by setting their locale and by installing or
 * removing Qt's own translator, driven by an event filter on the application. A single watcher
 * holds the shared state: which module windows are shown, the loaded translator and whether
 * Portuguese is on. Polish events set a window's locale, while Show, Hide and destruction change
 * the list and re-decide the translator. The watch must be started before a language is applied,
 * because without a watcher the request is dropped.
 */
#include "platform/i18n/qt_language.h"

#include "platform/i18n/lang_dispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform::i18n {
namespace {

constexpr int kPortuguese = 1;
// Both are dynamic properties; a widget that lacks one reads as false.
constexpr const char *kModuleWindowProperty = "cargasModuleWindow";
constexpr const char *kWatchedProperty = "cargasLanguageWatched";

const QLocale &brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Sees every window shown or hidden in the application and gives the module's its language: a
// window takes the locale of the application, not of its owner, so each of the module's gets it
// when it is first polished; the translation stays installed while any of them is visible.
class ModuleWindowWatch : public QObject {
public:
    explicit ModuleWindowWatch(ModuleWindowTest isModuleWindow) : isModuleWindow_(std::move(isModuleWindow))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModuleWindowWatch() override
    {
        // The watcher sits in a static and can outlive the application object, in which case there
        // is no filter left to remove.
        if (QCoreApplication *application = QCoreApplication::instance()) {
            application->removeEventFilter(this);
            removeTranslation();
        }
    }

    void setPortuguese(bool on)
    {
        // Stored first, since applyLocale and updateTranslation both read it.
        portuguese_ = on;
        if (!on)
            removeTranslation();
        for (const QPointer<QWidget> &window : shown_) {
            if (window)
                applyLocale(window);
        }
        updateTranslation();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // This runs for every event delivered in the application, so the cheap type test comes
        // first and the caller's window test last. Each path returns false: events are observed,
        // never swallowed.
        if ((type != QEvent::Polish && type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || !(widget->property(kModuleWindowProperty).toBool() || isModuleWindow_(widget)))
            return false;
        if (type == QEvent::Polish) {
            applyLocale(widget);
        } else if (type == QEvent::Show) {
            // Show can arrive again for a window already listed.
            if (std::find(shown_.begin(), shown_.end(), widget) == shown_.end())
                shown_.emplace_back(widget);
            // A window destroyed while shown sends no Hide.
            if (!widget->property(kWatchedProperty).toBool()) {
                // The mark keeps repeated show and hide cycles from stacking up connections.
                widget->setProperty(kWatchedProperty, true);
                // Qt clears QPointers before it emits destroyed, so updateTranslation already
                // finds the entry null and drops it. With `this` as context, the connection ends
                // with the watcher.
                connect(widget, &QObject::destroyed, this, [this] { updateTranslation(); });
            }
            updateTranslation();
        } else {
            std::erase(shown_, widget);
            updateTranslation();
        }
        return false;
    }

private:
    void applyLocale(QWidget *window) const
    {
        if (portuguese_)
            window->setLocale(brazil());
        else
            window->unsetLocale();
    }

    void updateTranslation()
    {
        std::erase_if(shown_, [](const QPointer<QWidget> &window) { return window.isNull(); });
        if (portuguese_ && !shown_.empty())
            installTranslation();
        else
            removeTranslation();
    }

    // Without the translation files installed Qt's texts stay in English; the module works on.
    void installTranslation()
    {
        if (translator_)
            return;
        // Kept only when both loading and installing succeed; otherwise it is freed here,
        // translator_ stays null and the next Show tries again.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(brazil(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(translator.get()))
            translator_ = std::move(translator);
    }

    void removeTranslation()
    {
        if (!translator_)
            return;
        // Uninstalled while still alive, as the application holds only a plain pointer to it.
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }

    ModuleWindowTest isModuleWindow_;
    std::vector<QPointer<QWidget>> shown_;
    std::unique_ptr<QTranslator> translator_;
    bool portuguese_ = false;
};

std::unique_ptr<ModuleWindowWatch> &watch()
{
    static std::unique_ptr<ModuleWindowWatch> instance;
    return instance;
}

} // namespace

void watchModuleWindows(ModuleWindowTest isModuleWindow)
{
    // The new watcher is built before the old one is destroyed, and it starts with Portuguese off,
    // so the language has to be applied again after this call.
    watch() = std::make_unique<ModuleWindowWatch>(std::move(isModuleWindow));
}

void markModuleWindow(QWidget &window) { window.setProperty(kModuleWindowProperty, true); }

void applyQtLanguage(int language)
{
    if (watch())
        watch()->setPortuguese(language == kPortuguese);
}

void followLanguage(LangDispatcher &dispatcher)
{
    // The signal reports changes only, so the current language is applied by hand first.
    applyQtLanguage(dispatcher.activeLanguage());
    QObject::connect(&dispatcher, &LangDispatcher::languageChanged, &dispatcher, &applyQtLanguage);
}

// Destroying the watcher removes the filter and the translator; later applyQtLanguage calls do
// nothing until a new watch starts.
void releaseQtLanguage() { watch().reset(); }

} // namespace platform::i18n
