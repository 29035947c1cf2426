// The self-pipe that turns termination signals into something an event loop
// can wait for.

#include "Errors.h"
#include "SignalPipe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>

namespace {

using platform::SignalPipe;

// The handler a signal has now.
void (*CurrentHandler(int signalNumber))(int)
{
    struct sigaction action {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

TEST(SignalPipe, DeliversEachSignalOnceWithoutBlocking)
{
    SignalPipe pipe({SIGTERM, SIGINT});
    EXPECT_EQ(pipe.TakeSignal(), 0) << "nothing has arrived yet";

    raise(SIGINT);
    raise(SIGTERM);
    EXPECT_EQ(pipe.TakeSignal(), SIGINT);
    EXPECT_EQ(pipe.TakeSignal(), SIGTERM);
    EXPECT_EQ(pipe.TakeSignal(), 0);
}

TEST(SignalPipe, ASecondSignalTakesTheDefaultAction)
{
    SignalPipe pipe({SIGTERM});
    EXPECT_NE(CurrentHandler(SIGTERM), SIG_DFL);
    raise(SIGTERM);
    // A shutdown that hangs can still be ended by signalling again.
    EXPECT_EQ(CurrentHandler(SIGTERM), SIG_DFL);
    EXPECT_EQ(pipe.TakeSignal(), SIGTERM);
}

void CustomHandler(int) {}

TEST(SignalPipe, PutsThePreviousHandlersBack)
{
    std::signal(SIGINT, CustomHandler);
    {
        SignalPipe pipe({SIGINT});
        EXPECT_NE(CurrentHandler(SIGINT), CustomHandler);
    }
    EXPECT_EQ(CurrentHandler(SIGINT), CustomHandler);
    std::signal(SIGINT, SIG_DFL);
}

TEST(SignalPipe, OnlyOneAtATime)
{
    {
        SignalPipe first({SIGTERM});
        EXPECT_THROW(SignalPipe second({SIGTERM}), platform::Error);
        // The refused one disturbed nothing: the first still works.
        raise(SIGTERM);
        EXPECT_EQ(first.TakeSignal(), SIGTERM);
    }
    SignalPipe again({SIGTERM});
    EXPECT_NE(CurrentHandler(SIGTERM), SIG_DFL);
}

TEST(SignalPipe, ASignalThatCannotBeCaughtIsRefusedAndUndone)
{
    std::signal(SIGTERM, SIG_DFL);
    try {
        SignalPipe pipe({SIGTERM, SIGKILL});
        FAIL() << "SIGKILL cannot be caught, yet no error was raised";
    } catch (const platform::Error& error) {
        EXPECT_NE(std::string(error.what()).find("sygnał"), std::string::npos) << error.what();
    }
    EXPECT_EQ(CurrentHandler(SIGTERM), SIG_DFL) << "the handler installed before the failure stays";
    SignalPipe after({SIGTERM});
}

} // namespace
