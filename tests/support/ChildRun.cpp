#include "ChildRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether the process has installed its SIGTERM handler, that is, is past
// its start-up and waiting in its event loop.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings, const char* first = nullptr)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 2);
    if (first != nullptr)
        pointers.push_back(const_cast<char*>(first));
    for (const std::string& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, after fork: never returns.
[[noreturn]] void StartChild(const ChildRun& run, int in, int out, int err, char* const* argv, char* const* envp)
{
    ::dup2(in, 0);
    if (run.OutputFile.empty()) {
        ::dup2(out, 1);
    } else {
        const int file = ::open(run.OutputFile.c_str(), O_WRONLY | O_CLOEXEC);
        if (file < 0)
            ::_exit(121);
        ::dup2(file, 1);
    }
    ::dup2(err, 2);
    if (::chdir(run.Folder.c_str()) != 0)
        ::_exit(120);
    if (run.FileSizeLimit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(run.FileSizeLimit), static_cast<rlim_t>(run.FileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(run.Program.c_str(), argv, envp);
    ::_exit(127);
}

// Reads both pipes to their end while the child runs, so that neither can
// fill up and stall it.
void Drain(int outFd, int errFd, ChildOutcome& outcome)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&outcome.Out, &outcome.Err};
    for (int open = 2; open > 0;) {
        if (::poll(fds, 2, 30000) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
}

} // namespace

ChildOutcome RunChild(const ChildRun& run)
{
    int inPipe[2], outPipe[2], errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    // Built before the fork: the child only calls what is safe after it.
    const std::vector<char*> argv = Pointers(run.Arguments, run.Program.c_str());
    const std::vector<char*> envp = Pointers(run.Environment);
    const pid_t pid = ::fork();
    if (pid == 0)
        StartChild(run, inPipe[0], outPipe[1], errPipe[1], argv.data(), envp.data());
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    std::thread feeder([fd = inPipe[1], &input = run.Input] {
        // A child that ends without reading its input makes the write fail
        // (EPIPE) instead of the signal ending the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        std::size_t at = 0;
        while (at < input.size()) {
            const ssize_t written = ::write(fd, input.data() + at, input.size() - at);
            if (written <= 0)
                break;
            at += static_cast<std::size_t>(written);
        }
        ::close(fd);
    });
    std::thread stopper;
    if (run.StopWhenReady)
        stopper = std::thread([pid] {
            for (int i = 0; i < 200 && !CatchesSigterm(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A little longer, so that a start-up error would have shown.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(pid, SIGTERM);
        });

    ChildOutcome outcome;
    Drain(outPipe[0], errPipe[0], outcome);
    feeder.join();
    if (stopper.joinable())
        stopper.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}
