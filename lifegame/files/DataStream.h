#pragma once
// A data file read forward byte by byte through a buffer, for the readers
// that stop as soon as the rest of a file cannot matter: only the part read
// is ever in memory, whatever the file's size.

#include "DataFile.h"

#include <cstddef>
#include <string>

namespace platform {

class DataStream {
public:
    // What Peek and Get give at the end of the file.
    static constexpr int End = -1;

    // Opens the file as DataFile does, with its errors.
    explicit DataStream(const std::string& path) : file_(path) {}

    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    // The next byte without taking it, or End.
    int Peek()
    {
        if (stopped_ || (pos_ == len_ && !Fill()))
            return End;
        return buffer_[pos_];
    }
    // The next byte, or End.
    int Get()
    {
        const int c = Peek();
        if (c != End)
            ++pos_;
        return c;
    }
    bool AtEnd() { return Peek() == End; }

    // From now on the stream reports its end, as if the file ended here.
    void Stop() { stopped_ = true; }

    // Skips up to and including the next LF, whatever comes before it.
    // Whether there was one.
    bool SkipLine();
    // Skips up to and including the next LF; a stopByte met before it stops
    // the stream there instead.
    void SkipLineOrStopAt(unsigned char stopByte);

    const std::string& Path() const { return file_.Path(); }

private:
    bool Fill();

    DataFile file_;
    unsigned char buffer_[65536];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
};

} // namespace platform
