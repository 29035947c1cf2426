#pragma once
// The application's default error handler: every failure that reaches an
// event handler is shown to the user in one message box with an error icon,
// and the program goes on.

#include <QApplication>
#include <exception>
#include <functional>
#include <string>

namespace platform {

// Where error messages go. By default a modal message box; tests install a
// sink that records the messages instead.
using ErrorSink = std::function<void(const std::string& message)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// message box.
ErrorSink SetErrorSink(ErrorSink sink);

// The name the program's message boxes carry in their title bars; by default
// the application's name.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Shows one error message the way the program reports every failure.
void ShowError(const std::string& message);

// Reports the exception in flight; call it only from a catch block.
void ShowCurrentException();

// Runs a handler and reports whatever it throws, so that the handler ends
// there and the program goes on. Every event handler that reads files runs
// inside it; it is also how creation and show handlers are wrapped.
template <class Handler>
void Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

} // namespace platform
