#pragma once
// Collects what is written to standard error (file descriptor 2, so writes
// from any library count) while the object lives, or until Lines() is asked.

#include <QStringList>
#include <cstdio>

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns the lines written, without their breaks.
    QStringList Lines();

private:
    void Stop();

    std::FILE* sink_ = nullptr;
    int saved_ = -1;
};
