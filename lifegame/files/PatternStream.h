#pragma once
// A pattern's text read forward, from a file or from memory (the clipboard,
// or a file after it was inflated), for the pattern readers: one character
// at a time, counting lines for the messages. CR, LF and CR LF each end a
// line, and each comes out as one LF, so that no reader sees a CR.

#include "DataStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PatternStream {
public:
    // What Peek and Get give at the end of the text.
    static constexpr int End = platform::DataStream::End;

    // The file at path, read as it goes.
    explicit PatternStream(const std::string& path);
    // A text in memory, which must outlive the stream. With fromFile set,
    // the text is the content of the file name (inflated), and a failure
    // is reported as the file's; otherwise name starts every message.
    PatternStream(std::string_view text, std::string name, bool fromFile);

    int Peek()
    {
        const int c = RawPeek();
        return c == '\r' ? '\n' : c;
    }
    int Get();
    // Skips up to and including the next line end.
    void SkipLine();
    // The rest of the line, without its end, at most limit characters of it
    // kept; the line end is taken.
    std::string RestOfLine(std::size_t limit);

    // A run of decimal digits as a number; none when no digit comes next. A
    // number past max fails the text with the reason tooLarge.
    std::optional<std::int64_t> ReadNumber(std::int64_t max, const std::string& tooLarge);

    // A malformed text: platform::InOutError naming the file and the line,
    // or platform::Error starting with the name.
    [[noreturn]] void Fail(const std::string& reason) const;
    // A text this program does not take as a whole (its format, its rule):
    // the same errors, with no line.
    [[noreturn]] void Refuse(const std::string& reason) const;

private:
    int RawPeek()
    {
        if (file_)
            return file_->Peek();
        return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : End;
    }
    void RawTake()
    {
        if (file_)
            file_->Get();
        else
            ++pos_;
    }

    std::optional<platform::DataStream> file_;
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string name_;
    bool fromFile_ = true;
    std::size_t line_ = 1;
};

// A character for a message: itself in quotes when printable ASCII, its
// code otherwise.
std::string ShownCharacter(int c);

// Skips spaces and tabs.
void SkipBlanks(PatternStream& stream);

// Whether a character the stream gave is a decimal digit (a locale's
// digits do not count).
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
