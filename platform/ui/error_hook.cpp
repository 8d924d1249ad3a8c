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

// Shows `error` through the hook (or the default display). Returns what the hook raised while
// doing so, if anything but an Abort.
std::exception_ptr report(const std::exception &error) noexcept
{
    try {
        // Copy: the hook may replace itself while it runs.
        const ErrorHook current = hook();
        if (current)
            current(error);
        else
            showErrorMessage(error);
        return nullptr;
    } catch (const platform::Abort &) {
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

// Reports `error` through the hook; should the hook fail on it, the default display shows it.
void reportOrShow(const std::exception &error) noexcept
{
    if (!report(error))
        return;
    try {
        showErrorMessage(error);
    } catch (...) {
        // Nothing is left to report with; the event loop must go on.
    }
}

platform::Error unexpectedError() { return platform::Error(QStringLiteral("Erro inesperado.")); }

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
    const std::exception_ptr failure = report(error);
    if (!failure)
        return;
    // The hook failed while reporting (say, the accounting inconsistencies could not be recorded):
    // that new failure is what the user must see, through the hook once more. Should the hook fail
    // on it too, the default display shows it, so a hook that keeps failing cannot loop.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &newError) {
        reportOrShow(newError);
    } catch (...) {
        reportOrShow(unexpectedError());
    }
}

namespace detail {

void handleUnknown() noexcept
{
    handleException(unexpectedError());
}

} // namespace detail

} // namespace platform::ui
