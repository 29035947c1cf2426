/*
 * Turns exceptions and messages into one report, which goes to the installed sink or, with none,
 * to stderr and a modal box. Sink and title live in function-local statics, created on first use.
 */
#include "ErrorHandler.h"

#include <QMessageBox>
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

} // namespace

void SetApplicationTitle(const QString& title)
{
    CurrentTitle() = title;
}

QString ApplicationTitle()
{
    return CurrentTitle().isEmpty() ? QApplication::applicationName() : CurrentTitle();
}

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
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// Rethrows the exception being handled to sort it by type, so it must be called from inside a
// catch block; with none in flight, the bare throw ends the program. bad_alloc is caught before
// its base std::exception, which would otherwise take it.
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
