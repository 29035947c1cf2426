#include "DataStream.h"

#include <cstring>

namespace platform {

bool DataStream::Fill()
{
    if (ended_)
        return false;
    pos_ = 0;
    len_ = file_.ReadSome(buffer_, sizeof buffer_);
    ended_ = len_ == 0;
    return !ended_;
}

bool DataStream::SkipLine()
{
    while (!AtEnd()) {
        const void* lf = std::memchr(buffer_ + pos_, '\n', len_ - pos_);
        if (lf != nullptr) {
            pos_ = static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - buffer_) + 1;
            return true;
        }
        pos_ = len_;
    }
    return false;
}

void DataStream::SkipLineOrStopAt(unsigned char stopByte)
{
    while (!AtEnd()) {
        const unsigned char* begin = buffer_ + pos_;
        const auto* lf = static_cast<const unsigned char*>(std::memchr(begin, '\n', len_ - pos_));
        const std::size_t span = lf != nullptr ? static_cast<std::size_t>(lf - begin) : len_ - pos_;
        if (std::memchr(begin, stopByte, span) != nullptr) {
            Stop();
            return;
        }
        pos_ += span;
        if (lf != nullptr) {
            ++pos_;
            return;
        }
    }
}

} // namespace platform
