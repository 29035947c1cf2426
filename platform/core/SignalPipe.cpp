/*
 * Turns signals into bytes in a non-blocking pipe. The handler reaches the pipe through one
 * process-wide atomic descriptor, which also serves as the claim that keeps a second SignalPipe
 * out. The constructor claims it before installing handlers; Restore undoes both in the opposite
 * order.
 */
#include "SignalPipe.h"

#include "Errors.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

// The handler can reach only globals; -1 while no SignalPipe exists.
std::atomic<int> writeEnd{-1};
std::atomic<bool> caught{false};
// Only lock-free atomics may be touched in a signal handler.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void WriteSignalNumber(int signalNumber)
{
    caught.store(true);
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up, so a lost byte does no harm.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

[[noreturn]] void ThrowSystemError(const char* what)
{
    throw Error(std::string("Nie można przechwycić sygnałów zakończenia (") + what + "): " + SystemReason(errno));
}

} // namespace

SignalPipe::SignalPipe(const std::vector<int>& signalNumbers)
{
    int descriptors[2];
    if (::pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0)
        ThrowSystemError("pipe2");
    int expected = -1;
    if (!writeEnd.compare_exchange_strong(expected, descriptors[1])) {
        ::close(descriptors[0]);
        ::close(descriptors[1]);
        throw Error("Sygnały zakończenia są już przechwytywane.");
    }
    readEnd_ = descriptors[0];
    // Cleared before the first handler goes in, so a signal that arrives during the loop stays
    // recorded.
    caught.store(false);
    try {
        for (int signalNumber : signalNumbers)
            Install(signalNumber);
    } catch (...) {
        // The destructor does not run when a constructor throws, so handlers already installed are
        // undone here.
        Restore();
        throw;
    }
}

SignalPipe::~SignalPipe() { Restore(); }

int SignalPipe::ReadDescriptor() const { return readEnd_; }

int SignalPipe::TakeSignal()
{
    unsigned char byte = 0;
    // An empty pipe makes the non-blocking read fail, which gives 0.
    return ::read(readEnd_, &byte, 1) == 1 ? byte : 0;
}

bool SignalPipe::Caught() const { return caught.load(); }

void SignalPipe::Install(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    struct sigaction before {};
    if (::sigaction(signalNumber, &action, &before) != 0)
        ThrowSystemError("sigaction");
    previous_.emplace_back(signalNumber, before);
}

void SignalPipe::Restore()
{
    // Handlers go before the descriptor they write to. Newest first matters for a signal listed
    // twice: its second entry holds our own handler, its first the original, which must be set
    // last.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        ::sigaction(it->first, &it->second, nullptr);
    previous_.clear();
    ::close(writeEnd.exchange(-1));
    ::close(readEnd_);
    readEnd_ = -1;
}

} // namespace platform
