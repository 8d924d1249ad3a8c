#pragma once
// The module application's unhandled-error hook and the guard every event handler runs in.
//
// An exception that escapes an event handler must never cross a Qt event dispatch. Handlers are
// therefore wrapped in guarded(...): an escaping platform::Abort is swallowed silently, any other
// exception is handed to the error hook. Until the module installs its own hook the default shows
// the error's text in an error message box through the platform services.
// Main (UI) thread only.
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::ui {

using ErrorHook = std::function<void(const std::exception &error)>;

// Installs the hook; an empty function restores the default display.
void setErrorHook(ErrorHook hook);
bool errorHookInstalled();

// The default display: an error box with the error's text (platform::Error's message, else what()).
void showErrorMessage(const std::exception &error);

// Hands `error` to the hook. Never throws: an Abort raised by the hook is swallowed; any other
// exception the hook raises replaces `error` and goes to the hook once more, and should the hook
// fail on that one too, the default display shows it.
void handleException(const std::exception &error) noexcept;

// Runs `handler` inside the guard. Returns true when it ran to the end, false when an exception
// escaped it (after the hook has seen it, or silently for an Abort).
template <class Handler>
bool guardedCall(Handler &&handler) noexcept;

// Wraps a handler so that every call runs inside the guard; the wrapper returns nothing. Use it for
// every connect() of a window's event handler: connect(b, &QToolButton::clicked, this, guarded([this] {...})).
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) mutable {
        guardedCall([&] {
            if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();  // a handler that ignores the signal's arguments
        });
    };
}

namespace detail {
void handleUnknown() noexcept;
} // namespace detail

template <class Handler>
bool guardedCall(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &error) {
        handleException(error);
    } catch (...) {
        detail::handleUnknown();
    }
    return false;
}

} // namespace platform::ui
