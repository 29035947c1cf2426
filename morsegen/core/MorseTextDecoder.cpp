#include "MorseTextDecoder.h"

#include "MorseCode.h"
#include "Utf8.h"

#include <algorithm>

namespace morse {

namespace {

// Longer codes are kept only this far for the warning; no character's code
// is half as long.
constexpr std::size_t KeptCodeBytes = 16;

// '.' or '-' for the ways of writing a dot or a dash, else 0.
char SymbolOf(std::string_view character)
{
    if (character == "." || character == "\u00B7" || character == "\u2022")
        return '.';
    if (character == "-" || character == "_" || character == "\u2212" || character == "\u2013")
        return '-';
    return 0;
}

bool IsSeparator(std::string_view character)
{
    return character == " " || character == "\t" || character == "/" || character == "|";
}

} // namespace

std::string MorseTextDecoder::Decode(std::string_view text, std::vector<UnknownCode>& unknown)
{
    std::string decoded;
    std::string joined;
    if (!waiting_.empty()) {
        joined = std::move(waiting_) + std::string(text);
        waiting_.clear();
        text = joined;
    }
    // A character cut short waits for the rest; a byte that is not UTF-8 is
    // a character of its own.
    const std::size_t held = platform::Utf8IncompleteTail(text);
    waiting_ = text.substr(text.size() - held);
    text.remove_suffix(held);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, platform::Utf8SequenceLength(text.substr(at)));
        const std::string_view character = text.substr(at, length);
        at += length;
        if (character == "\r")
            continue;
        if (character == "\n") {
            EndCode(decoded, unknown);
            decoded += '\n';
            ++line_;
            column_ = 0;
            lineStarted_ = false;
            gapLength_ = 0;
            wordGap_ = false;
            continue;
        }
        ++column_;
        if (IsSeparator(character)) {
            EndCode(decoded, unknown);
            ++gapLength_;
            wordGap_ = wordGap_ || character == "|" || gapLength_ >= 2;
            continue;
        }
        if (code_.empty() && !cut_) {
            // A new code: the gap before it decides whether a word ended.
            if (lineStarted_ && wordGap_)
                decoded += ' ';
            lineStarted_ = true;
            codeColumn_ = column_;
        }
        const char symbol = SymbolOf(character);
        foreign_ = foreign_ || symbol == 0;
        if (code_.size() + character.size() > KeptCodeBytes)
            cut_ = true;
        else if (symbol != 0)
            code_ += symbol;
        else
            code_ += character;
    }
    return decoded;
}

std::string MorseTextDecoder::Finish(std::vector<UnknownCode>& unknown)
{
    std::string decoded;
    if (!waiting_.empty()) {
        // A character cut short by the end of the text: not a symbol.
        const std::string rest = std::move(waiting_);
        waiting_.clear();
        std::string_view bytes = rest;
        foreign_ = true;
        if (code_.empty() && !cut_) {
            if (lineStarted_ && wordGap_)
                decoded += ' ';
            codeColumn_ = column_ + 1;
        }
        if (code_.size() + bytes.size() <= KeptCodeBytes)
            code_ += bytes;
    }
    EndCode(decoded, unknown);
    return decoded;
}

void MorseTextDecoder::EndCode(std::string& decoded, std::vector<UnknownCode>& unknown)
{
    if (code_.empty() && !cut_)
        return;
    const std::string_view character = foreign_ || cut_ ? std::string_view() : CharacterOfCode(code_);
    if (!character.empty()) {
        decoded += character;
    } else {
        decoded += '?';
        const std::string shown = cut_ ? code_ + "\u2026" : code_;
        if (reported_.insert(shown).second)
            unknown.push_back({shown, line_, codeColumn_});
    }
    code_.clear();
    cut_ = false;
    foreign_ = false;
    gapLength_ = 0;
    wordGap_ = false;
}

std::string WarningLine(const UnknownCode& code)
{
    return "wiersz " + std::to_string(code.Line) + ", kolumna " + std::to_string(code.Column) + ": kod \u201E" +
           code.Code + "\u201D nie oznacza żadnego znaku, zamiast niego \u201E?\u201D";
}

} // namespace morse
