#include "platform/ui/error_hook.h"

#include "platform/core/errors.h"
#include "platform/ui/services.h"

#include <QCoreApplication>
#include <QString>

namespace platform::ui {
namespace {

ErrorHook &hook()
{
    static ErrorHook installed;
    return installed;
}

QString textOf(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const platform::Error *>(&error))
        return ours->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void setErrorHook(ErrorHook replacement) { hook() = std::move(replacement); }

bool errorHookInstalled() { return bool(hook()); }

void showErrorMessage(const std::exception &error)
{
    services().messageBox(MessageKind::Error, textOf(error), QCoreApplication::applicationName(), ButtonOk);
}

void handleException(const std::exception &error) noexcept
{
    if (dynamic_cast<const platform::Abort *>(&error))
        return;
    try {
        // Copy: the hook may replace itself while it runs.
        const ErrorHook current = hook();
        if (current)
            current(error);
        else
            showErrorMessage(error);
        return;
    } catch (const platform::Abort &) {
        return;
    } catch (...) {
    }
    try {
        showErrorMessage(error);
    } catch (...) {
        // Nothing is left to report with; the event loop must go on.
    }
}

namespace detail {

void handleUnknown() noexcept
{
    handleException(platform::Error(QStringLiteral("Erro inesperado.")));
}

} // namespace detail

} // namespace platform::ui
