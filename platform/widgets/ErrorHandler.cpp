#include "ErrorHandler.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <iostream>
#include <new>

namespace platform {

namespace {

ErrorSink& CurrentSink()
{
    static ErrorSink sink;
    return sink;
}

QString& CurrentTitle()
{
    static QString title;
    return title;
}

// When a message box closes, the window manager picks the window to activate
// next, and for a box over a tool window it picks the main window: the keys
// the user goes on typing would land there. So the window that was active
// when the error happened is activated again, with the focus where it was.
void ReturnActivation(QWidget* window, QWidget* focus)
{
    if (window == nullptr || !window->isVisible())
        return;
    window->activateWindow();
    if (focus != nullptr && focus->isVisible() && focus->window() == window)
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace

void SetApplicationTitle(const QString& title) { CurrentTitle() = title; }

QString ApplicationTitle() { return CurrentTitle().isEmpty() ? QApplication::applicationName() : CurrentTitle(); }

ErrorSink SetErrorSink(ErrorSink sink)
{
    ErrorSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void ShowError(const std::string& message)
{
    if (CurrentSink()) {
        CurrentSink()(message);
        return;
    }
    // The same message as one line on stderr, for whoever started the
    // program from a terminal or a script and sees no box.
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "Błąd: " << line << std::endl;
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), QString::fromStdString(message), QMessageBox::Ok,
                    window);
    box.exec();
    ReturnActivation(window, focus);
}

void ShowCurrentException()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        ShowError("Brak pamięci.");
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Nieznany błąd.");
    }
}

} // namespace platform
