#pragma once
// Runs a built program as a child process, as a shell would: its arguments,
// an environment of its own (nothing inherited), a working folder, text on
// standard input; collects what it prints and how it ended.

#include <string>
#include <vector>

struct ChildRun {
    std::string Program;
    std::vector<std::string> Arguments;
    // The whole environment of the child.
    std::vector<std::string> Environment;
    std::string Folder;
    // Written to the child's standard input, which is then closed.
    std::string Input;
    // The largest file the child may write (RLIMIT_FSIZE), as on a full disk;
    // negative for no limit. Such a write fails with EFBIG instead of the
    // signal ending the child.
    long FileSizeLimit = -1;
    // When set, the file that standard output is written to (say /dev/full)
    // instead of being collected into Out.
    std::string OutputFile;
    // Ends the child with SIGTERM once it waits in its event loop (its
    // handler is installed), as a desktop session would.
    bool StopWhenReady = false;
};

struct ChildOutcome {
    int Status = -1; // exit status, or 128 + signal; -1 when it could not run
    std::string Out;
    std::string Err;
};

ChildOutcome RunChild(const ChildRun& run);
