#include "Shutdown.h"

#include "SignalPipe.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <memory>

namespace platform {

namespace {

// The pipe being watched, for TerminationRequested; the application owns it.
std::weak_ptr<SignalPipe> watchedPipe;

// Leaves the event loops that run now and every one that starts later.
// exec() forgets an exit() that came before it was called: a signal that
// arrives while an error box is open during start-up ends that box's loop,
// and the main loop would then run on. So a zero timer repeats the exit in
// whichever loop runs next, until the application is gone.
void LeaveEveryEventLoop(QCoreApplication& application)
{
    auto* repeat = new QTimer(&application);
    QObject::connect(repeat, &QTimer::timeout, &application, [] { QCoreApplication::exit(0); });
    repeat->start(0);
    // exit() rather than quit(): quit() asks each window to close first, and
    // a window may refuse; a termination request is not negotiable.
    QCoreApplication::exit(0);
}

} // namespace

void QuitOnTerminationSignals(QCoreApplication& application)
{
    auto pipe = std::make_shared<SignalPipe>(std::vector<int>{SIGTERM, SIGINT});
    watchedPipe = pipe;
    // The notifier is a child of the application, and the connection keeps
    // the pipe: both go, and the old handlers come back, with the application.
    auto* notifier = new QSocketNotifier(pipe->ReadDescriptor(), QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [pipe, &application] {
        if (pipe->TakeSignal() != 0)
            LeaveEveryEventLoop(application);
    });
}

bool TerminationRequested()
{
    const auto pipe = watchedPipe.lock();
    return pipe && pipe->Caught();
}

} // namespace platform
