#pragma once
// Ending the program from outside the way closing it ends it: SIGTERM (sent
// by the session on log-out, by `kill`, by a service manager) and SIGINT
// (Ctrl+C in the terminal that started it) leave the event loop normally, so
// main() returns 0 and every window and resource is destroyed in order
// instead of the process dying on the spot.

class QCoreApplication;

namespace platform {

// Watches SIGTERM and SIGINT for the application's lifetime: when one
// arrives, every running event loop is left, modal ones included, and the
// application's exec() returns 0. A second signal during a shutdown that
// hangs takes its default action and ends the process. Call it once, after
// creating the application; throws platform::Error if the signals cannot be
// watched.
void QuitOnTerminationSignals(QCoreApplication& application);

// Whether a termination signal has arrived, even while the event loop is
// kept waiting and has not acted on it yet. Code that blocks the event loop
// for long (a sound playing) asks it to stop early. False before
// QuitOnTerminationSignals and after the application is gone.
bool TerminationRequested();

} // namespace platform
