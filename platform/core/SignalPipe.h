#pragma once
// A self-pipe for termination signals. A signal handler may do next to
// nothing safely, so the one installed here only writes the signal's number
// into a pipe; the program's event loop watches the pipe's read end and does
// the real work (quitting) at an ordinary moment. No toolkit is involved.

#include <signal.h>

#include <utility>
#include <vector>

namespace platform {

class SignalPipe {
public:
    // Opens the pipe and installs the handler for each of the signals. Each
    // handler fires once: after the first signal the default action is back,
    // so a second Ctrl+C still ends a program whose shutdown hangs. Only one
    // SignalPipe may exist at a time; a second one, or a failure of the
    // system calls, throws platform::Error.
    explicit SignalPipe(const std::vector<int>& signalNumbers);

    // Puts the previous handlers back and closes the pipe.
    ~SignalPipe();

    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // The descriptor that becomes readable when a signal has arrived.
    int ReadDescriptor() const;

    // The number of the next signal caught, or 0 when none is waiting.
    // Never blocks.
    int TakeSignal();

    // Whether one of the signals has arrived since the pipe was made, taken
    // or not. Set by the handler itself, so code that keeps the event loop
    // waiting (a sound playing) can ask it and stop early.
    bool Caught() const;

private:
    void Install(int signalNumber);
    void Restore();

    int readEnd_ = -1;
    // Each watched signal with the action it had before.
    std::vector<std::pair<int, struct sigaction>> previous_;
};

} // namespace platform
