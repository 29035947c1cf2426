#pragma once
// Helpers of the tests that run a program's ending in a child process and
// look at what the child left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

// Whether this process holds the file open (SDL's disk driver writes into it
// for as long as its device is open).
inline bool HoldsOpen(const std::filesystem::path& file)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            return true;
    return false;
}

// The name of a test instance run once for each termination signal.
inline std::string SignalName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
}

// A main for death tests whose children run Qt or SDL: each child re-runs
// the binary instead of being forked from a process that may hold threads.
#define CHILD_PROCESS_TEST_MAIN()                                                                                      \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        ::testing::InitGoogleTest(&argc, argv);                                                                        \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                                \
        return RUN_ALL_TESTS();                                                                                        \
    }
