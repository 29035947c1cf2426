// Termination signals end the program the normal way: every event loop is
// left and exec() returns 0. Each case runs in a child process of its own,
// since a process has one application and one set of signal handlers.

#include "ChildProcess.h"
#include "Shutdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// A window that will not be closed, as one with unsaved work might answer.
class StubbornWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Creates the application with a window that will not close, lets `before`
// run ahead of the main event loop, then runs the loop until a signal ends
// it, and leaves the process with exec()'s result. A watchdog makes a missed
// signal fail with status 3 instead of hanging.
template <class Before, class InLoop>
[[noreturn]] void RunUntilSignalled(Before before, InLoop inLoop)
{
    int argc = 1;
    char name[] = "shutdown_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::QuitOnTerminationSignals(application);
    StubbornWindow window;
    window.show();
    before();
    QTimer::singleShot(0, &application, inLoop);
    QTimer::singleShot(5000, &application, [] { QCoreApplication::exit(3); });
    const int result = application.exec();
    std::fprintf(stderr, "event loop left with %d\n", result);
    std::exit(result);
}

void Nothing() {}

// Runs a modal dialog until the signal, sent from within its loop, ends it.
void ModalUntil(int signalNumber)
{
    QDialog dialog;
    QTimer::singleShot(50, &dialog, [signalNumber] { raise(signalNumber); });
    dialog.exec();
    std::fprintf(stderr, "modal loop left\n");
}

class Shutdown : public ::testing::TestWithParam<int> {};

TEST_P(Shutdown, LeavesTheEventLoopWithStatusZero)
{
    const int signalNumber = GetParam();
    EXPECT_EXIT(RunUntilSignalled(Nothing, [signalNumber] { raise(signalNumber); }), ::testing::ExitedWithCode(0),
                "event loop left with 0");
}

TEST_P(Shutdown, EndsAModalLoopToo)
{
    const int signalNumber = GetParam();
    EXPECT_EXIT(RunUntilSignalled(Nothing, [signalNumber] { ModalUntil(signalNumber); }), ::testing::ExitedWithCode(0),
                "modal loop left\nevent loop left with 0");
}

TEST_P(Shutdown, ASignalBeforeTheMainLoopStillEndsIt)
{
    // As when an error box shown during start-up is open when the signal
    // comes: the main loop, started after it, must end at once.
    const int signalNumber = GetParam();
    EXPECT_EXIT(RunUntilSignalled([signalNumber] { ModalUntil(signalNumber); }, Nothing), ::testing::ExitedWithCode(0),
                "modal loop left\nevent loop left with 0");
}

INSTANTIATE_TEST_SUITE_P(Signals, Shutdown, ::testing::Values(SIGTERM, SIGINT), SignalName);

} // namespace

CHILD_PROCESS_TEST_MAIN()
