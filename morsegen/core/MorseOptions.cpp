#include "MorseOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace morse {

namespace {

// Qt's options that take the next argument as their value.
constexpr std::array<std::string_view, 14> ToolkitOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-display", "-geometry",
    "-style",       "-stylesheet",         "-name",          "-title",
};
// Qt's options that stand alone.
constexpr std::array<std::string_view, 6> ToolkitFlags = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-qmljsdebugger",
};

std::string Quoted(std::string_view text) { return "\u201E" + std::string(text) + "\u201D"; }

bool IsToolkitFlag(std::string_view argument)
{
    // -style=fusion and -qmljsdebugger=port:… carry their value in themselves.
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(ToolkitFlags.begin(), ToolkitFlags.end(), name) != ToolkitFlags.end() ||
           (name != argument && std::find(ToolkitOptionsWithValue.begin(), ToolkitOptionsWithValue.end(), name) !=
                                    ToolkitOptionsWithValue.end());
}

// A whole number in [low, high] written in the value, or nothing.
std::optional<int> NumberIn(std::string_view value, int low, int high)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

std::string OutOfRange(std::string_view option, int low, int high, std::string_view value)
{
    return "opcja " + std::string(option) + " przyjmuje liczbę od " + std::to_string(low) + " do " +
           std::to_string(high) + ", a nie " + Quoted(value);
}

class Parser {
public:
    std::variant<MorseOptions, UsageError> Parse(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words;
        bool optionsEnded = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (optionsEnded || argument.empty() || argument.front() != '-') {
                words.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "-") {
                options_.ReadStandardInput = true;
            } else if (argument.starts_with("--")) {
                if (!Option(argument))
                    return UsageError{error_};
            } else if (std::find(ToolkitOptionsWithValue.begin(), ToolkitOptionsWithValue.end(), argument) !=
                       ToolkitOptionsWithValue.end()) {
                if (i + 1 == arguments.size())
                    return UsageError{"opcja " + argument + " wymaga wartości"};
                options_.ToolkitArguments.push_back(argument);
                options_.ToolkitArguments.push_back(arguments[++i]);
            } else if (IsToolkitFlag(argument)) {
                options_.ToolkitArguments.push_back(argument);
            } else {
                return UsageError{"nieznana opcja " + Quoted(argument)};
            }
        }
        if (options_.ReadStandardInput && !words.empty())
            return UsageError{"podaj tekst albo \u201E-\u201D (standardowe wejście), nie oba"};
        for (std::size_t i = 0; i < words.size(); ++i)
            options_.Text += (i == 0 ? "" : " ") + words[i];
        options_.Encode = options_.ReadStandardInput || !words.empty();
        if (const std::string problem = Consistency(); !problem.empty())
            return UsageError{problem};
        return options_;
    }

private:
    MorseOptions options_;
    std::string error_;
    bool slashGiven_ = false;
    bool toneGiven_ = false;

    // One "--name" or "--name=value"; false with error_ set when it is wrong.
    bool Option(const std::string& argument)
    {
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::optional<std::string> value =
            equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
        const bool takesValue =
            name == "--wav" || name == "--wpm" || name == "--tone" || name == "--farnsworth" || name == "--alphabet";
        const bool isFlag = name == "--slash" || name == "--play";
        if (!takesValue && !isFlag) {
            error_ = "nieznana opcja " + Quoted(argument);
        } else if (takesValue && !value) {
            error_ = "opcja " + name + " wymaga wartości: " + name + "=…";
        } else if (isFlag && value) {
            error_ = "opcja " + name + " nie przyjmuje wartości";
        } else if (name == "--slash") {
            slashGiven_ = true;
            options_.Separator = '/';
        } else if (name == "--play") {
            options_.Play = true;
        } else if (name == "--wav") {
            if (value->empty())
                error_ = "opcja --wav wymaga nazwy pliku";
            options_.WavFile = *value;
        } else if (name == "--alphabet") {
            if (*value == "itu")
                options_.CodeAlphabet = Alphabet::Itu;
            else if (*value == "full")
                options_.CodeAlphabet = Alphabet::Full;
            else
                error_ = "opcja --alphabet przyjmuje \u201Eitu\u201D albo \u201Efull\u201D, a nie " + Quoted(*value);
        } else {
            Number(name, *value);
        }
        return error_.empty();
    }

    void Number(const std::string& name, const std::string& value)
    {
        const bool tone = name == "--tone";
        const int low = tone ? MinToneHertz : MinWpm;
        const int high = tone ? MaxToneHertz : MaxWpm;
        const std::optional<int> number = NumberIn(value, low, high);
        if (!number) {
            error_ = OutOfRange(name, low, high, value);
        } else if (tone) {
            options_.ToneHertz = *number;
            toneGiven_ = true;
        } else if (name == "--wpm") {
            options_.Wpm = number;
        } else {
            options_.FarnsworthWpm = number;
        }
    }

    std::string Consistency() const
    {
        const bool sound = options_.WavFile || options_.Play;
        if (!options_.Encode && (sound || slashGiven_))
            return "opcje --slash, --wav i --play wymagają tekstu (albo \u201E-\u201D)";
        if ((options_.Wpm || toneGiven_ || options_.FarnsworthWpm) && !sound)
            return "opcje --wpm, --tone i --farnsworth działają tylko z --wav albo --play";
        if (toneGiven_ && !options_.Wpm)
            return "opcja --tone wymaga --wpm (bez niej brzmią pliki dźwięków)";
        if (options_.FarnsworthWpm && !options_.Wpm)
            return "opcja --farnsworth wymaga --wpm";
        if (options_.FarnsworthWpm && *options_.FarnsworthWpm >= *options_.Wpm)
            return "opcja --farnsworth=M wymaga M mniejszego niż --wpm";
        return {};
    }
};

} // namespace

std::variant<MorseOptions, UsageError> ParseMorseOptions(const std::vector<std::string>& arguments)
{
    return Parser().Parse(arguments);
}

} // namespace morse
