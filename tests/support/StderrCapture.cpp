/*
 * Swaps descriptor 2 for a temporary file, then restores the saved duplicate before the file is
 * read back as lines.
 */
#include "StderrCapture.h"

#include <QByteArray>
#include <QString>

#include <iostream>
#include <unistd.h>

StderrCapture::StderrCapture()
{
    // Text buffered earlier must leave before the switch, or it would land in the capture.
    std::cerr.flush();
    std::fflush(stderr);
    sink_ = std::tmpfile();
    saved_ = ::dup(STDERR_FILENO);
    if (sink_ == nullptr || saved_ < 0 || ::dup2(::fileno(sink_), STDERR_FILENO) < 0)
        qFatal("cannot capture standard error");
}

StderrCapture::~StderrCapture()
{
    Stop();
    if (sink_ != nullptr)
        std::fclose(sink_);
}

void StderrCapture::Stop()
{
    if (saved_ < 0)
        return;
    std::cerr.flush();
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    // Marks the capture as ended, so the destructor's Stop() after Lines() does nothing.
    saved_ = -1;
}

QStringList StderrCapture::Lines()
{
    Stop();
    QByteArray bytes;
    std::rewind(sink_);
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, sink_))
        bytes.append(buffer, static_cast<qsizetype>(got));
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped; an empty capture gives an
    // empty list.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
