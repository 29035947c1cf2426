#include "PatternStream.h"

#include "Errors.h"

PatternStream::PatternStream(const std::string& path) : name_(path) { file_.emplace(path); }

PatternStream::PatternStream(std::string_view text, std::string name, bool fromFile)
    : text_(text), name_(std::move(name)), fromFile_(fromFile)
{
}

int PatternStream::Get()
{
    int c = RawPeek();
    if (c == End)
        return End;
    RawTake();
    if (c == '\r') {
        if (RawPeek() == '\n')
            RawTake();
        c = '\n';
    }
    if (c == '\n')
        ++line_;
    return c;
}

void PatternStream::SkipLine()
{
    int c = Get();
    while (c != End && c != '\n')
        c = Get();
}

std::string PatternStream::RestOfLine(std::size_t limit)
{
    std::string rest;
    for (int c = Get(); c != End && c != '\n'; c = Get())
        if (rest.size() < limit)
            rest += static_cast<char>(c);
    return rest;
}

std::optional<std::int64_t> PatternStream::ReadNumber(std::int64_t max, const std::string& tooLarge)
{
    if (!IsDigit(Peek()))
        return std::nullopt;
    std::int64_t value = 0;
    while (IsDigit(Peek())) {
        const int digit = Get() - '0';
        // Checked before it grows, so that the number cannot overflow.
        if (value > (max - digit) / 10)
            Fail(tooLarge);
        value = value * 10 + digit;
    }
    return value;
}

void PatternStream::Fail(const std::string& reason) const { Refuse("wiersz " + std::to_string(line_) + ": " + reason); }

void PatternStream::Refuse(const std::string& reason) const
{
    if (fromFile_)
        throw platform::InOutError(name_, reason);
    throw platform::Error(name_ + ": " + reason + ".");
}

void SkipBlanks(PatternStream& stream)
{
    while (stream.Peek() == ' ' || stream.Peek() == '\t')
        stream.Get();
}

std::string ShownCharacter(int c)
{
    if (c == ' ')
        return "spacja";
    if (c > ' ' && c < 0x7F)
        return "\u201E" + std::string(1, static_cast<char>(c)) + "\u201D";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("bajt 0x") + digits[(c >> 4) & 0xF] + digits[c & 0xF];
}
