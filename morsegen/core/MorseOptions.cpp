#include "MorseOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <getopt.h>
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

bool IsToolkitOptionWithValue(std::string_view argument)
{
    return std::find(ToolkitOptionsWithValue.begin(), ToolkitOptionsWithValue.end(), argument) !=
           ToolkitOptionsWithValue.end();
}

bool IsToolkitFlag(std::string_view argument)
{
    // -style=fusion and -qmljsdebugger=port:… carry their value in themselves.
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(ToolkitFlags.begin(), ToolkitFlags.end(), name) != ToolkitFlags.end() ||
           (name != argument && IsToolkitOptionWithValue(name));
}

// Whether the argument is Morse code that starts with a dash, written with
// the characters a code text has; "-" and "--" keep their meaning.
bool IsMorseWord(std::string_view argument)
{
    return argument.starts_with('-') && argument != "-" && argument != "--" &&
           argument.find_first_not_of(".-/|_") == std::string_view::npos;
}

// Stands for a word of code while getopt reads the options: no argument
// typed holds it.
constexpr const char* CodeMark = "\x01code";

// A whole number in [low, high] written in the value, or nothing.
std::optional<int> NumberIn(std::string_view value, int low, int high)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

// The options' codes: a short option is its letter, a long one alone a
// number above every character.
enum LongOnly : int {
    FormatOption = 256,
    StrictOption,
    AlphabetOption,
    FarnsworthOption,
};

constexpr const char* ShortOptions = ":hVw:t:o:f:pqsd";

const option LongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"wpm", required_argument, nullptr, 'w'},
    {"tone", required_argument, nullptr, 't'},
    {"out", required_argument, nullptr, 'o'},
    {"wav", required_argument, nullptr, 'o'},
    {"file", required_argument, nullptr, 'f'},
    {"play", no_argument, nullptr, 'p'},
    {"quiet", no_argument, nullptr, 'q'},
    {"slash", no_argument, nullptr, 's'},
    {"decode", no_argument, nullptr, 'd'},
    {"format", required_argument, nullptr, FormatOption},
    {"strict", no_argument, nullptr, StrictOption},
    {"alphabet", required_argument, nullptr, AlphabetOption},
    {"farnsworth", required_argument, nullptr, FarnsworthOption},
    {nullptr, 0, nullptr, 0},
};

class Parser {
public:
    std::variant<MorseOptions, UsageError> Parse(const std::vector<std::string>& arguments)
    {
        // --help and --version answer whatever else is given, the first of
        // them, as in the programs' other answers to them.
        for (auto it = arguments.begin(); it != arguments.end() && *it != "--"; ++it) {
            options_.Help = *it == "--help" || *it == "-h";
            options_.Version = *it == "--version" || *it == "-V";
            if (options_.Help || options_.Version)
                return options_;
        }
        // Qt's options go aside first: getopt would read "-style" as -s -t yle.
        // With --decode, code given as words ("--.-") is text, not options.
        const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
        const bool decoding = std::any_of(arguments.begin(), optionsEnd, [](const std::string& argument) {
            return argument == "--decode" || argument == "-d";
        });
        std::vector<std::string> ours{"morsegen"};
        std::vector<std::string> code;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (decoding && IsMorseWord(argument)) {
                // getopt passes a word without a dash over; it is put back
                // in its place among the words afterwards.
                ours.push_back(CodeMark + std::to_string(code.size()));
                code.push_back(argument);
                continue;
            }
            if (argument == "--") {
                ours.insert(ours.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
                break;
            }
            if (IsToolkitOptionWithValue(argument)) {
                if (i + 1 == arguments.size())
                    return UsageError{"opcja " + argument + " wymaga wartości"};
                options_.ToolkitArguments.push_back(argument);
                options_.ToolkitArguments.push_back(arguments[++i]);
            } else if (IsToolkitFlag(argument)) {
                options_.ToolkitArguments.push_back(argument);
            } else {
                ours.push_back(argument);
            }
        }
        std::vector<std::string> words;
        if (!ReadOptions(ours, words))
            return UsageError{error_};
        for (std::string& word : words)
            if (word.starts_with(CodeMark))
                word = code.at(std::stoul(word.substr(std::string_view(CodeMark).size())));
        if (options_.Help || options_.Version)
            return options_;
        if (!Words(words))
            return UsageError{error_};
        if (const std::string problem = Consistency(); !problem.empty())
            return UsageError{problem};
        return options_;
    }

private:
    MorseOptions options_;
    std::string error_;
    bool slashGiven_ = false;
    bool toneGiven_ = false;

    // Reads the options with getopt_long, leaving the other arguments in
    // words; false with error_ set at the first that is wrong.
    bool ReadOptions(std::vector<std::string>& arguments, std::vector<std::string>& words)
    {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int argc = static_cast<int>(arguments.size());
        // getopt keeps its place in globals: 0 starts it afresh, and it says
        // nothing itself (the messages are ours, in Polish).
        optind = 0;
        opterr = 0;
        for (;;) {
            int index = -1;
            const int code = getopt_long(argc, argv.data(), ShortOptions, LongOptions, &index);
            if (code == -1)
                break;
            // The argument getopt has just read, for the messages.
            const std::string_view current = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (code == '?') {
                if (optopt == 0)
                    error_ = "nieznana opcja " + Quoted(current.substr(0, current.find('=')));
                else if (current.starts_with("--"))
                    error_ = "opcja " + std::string(current.substr(0, current.find('='))) + " nie przyjmuje wartości";
                else
                    error_ = "nieznana opcja " + Quoted(std::string("-") + static_cast<char>(optopt));
                return false;
            }
            if (code == ':') {
                const std::string name =
                    current.starts_with("--") ? std::string(current) : std::string("-") + static_cast<char>(optopt);
                error_ = "opcja " + name + " wymaga wartości";
                return false;
            }
            if (!Option(code, optarg == nullptr ? std::string() : std::string(optarg)))
                return false;
        }
        // What getopt did not take, in its order; "-" is text's source too.
        for (int i = optind; i < argc; ++i)
            words.emplace_back(argv[static_cast<std::size_t>(i)]);
        return true;
    }

    bool Option(int code, const std::string& value)
    {
        switch (code) {
        case 'h': options_.Help = true; break;
        case 'V': options_.Version = true; break;
        case 'p': options_.Play = true; break;
        case 'q': options_.Quiet = true; break;
        case 'd': options_.Decode = true; break;
        case StrictOption: options_.Strict = true; break;
        case 's':
            slashGiven_ = true;
            options_.Separator = '/';
            break;
        case 'o':
            if (value.empty())
                error_ = "opcja --out wymaga nazwy pliku";
            options_.OutFile = value;
            break;
        case 'f':
            if (value.empty())
                error_ = "opcja --file wymaga nazwy pliku";
            options_.InputFile = value;
            break;
        case FormatOption:
            if (std::find_if(std::begin(SoundFormats), std::end(SoundFormats),
                             [&](const char* format) { return value == format; }) == std::end(SoundFormats))
                error_ = "opcja --format przyjmuje wav, flac, ogg, opus albo mp3, a nie " + Quoted(value);
            options_.Format = value;
            break;
        case AlphabetOption:
            if (value == "itu")
                options_.CodeAlphabet = Alphabet::Itu;
            else if (value == "full")
                options_.CodeAlphabet = Alphabet::Full;
            else
                error_ = "opcja --alphabet przyjmuje \u201Eitu\u201D albo \u201Efull\u201D, a nie " + Quoted(value);
            break;
        case 't': Number("--tone", MinToneHertz, MaxToneHertz, value); break;
        case 'w': Number("--wpm", MinWpm, MaxWpm, value); break;
        case FarnsworthOption: Number("--farnsworth", MinWpm, MaxWpm, value); break;
        default: error_ = "nieznana opcja"; break;
        }
        return error_.empty();
    }

    void Number(const std::string& name, int low, int high, const std::string& value)
    {
        const std::optional<int> number = NumberIn(value, low, high);
        if (!number) {
            error_ = "opcja " + name + " przyjmuje liczbę od " + std::to_string(low) + " do " + std::to_string(high) +
                     ", a nie " + Quoted(value);
        } else if (name == "--tone") {
            options_.ToneHertz = *number;
            toneGiven_ = true;
        } else if (name == "--wpm") {
            options_.Wpm = number;
        } else {
            options_.FarnsworthWpm = number;
        }
    }

    // Where the text comes from: the words, "-" or the file, one of them.
    bool Words(const std::vector<std::string>& words)
    {
        std::vector<std::string> text;
        for (const std::string& word : words) {
            if (word == "-")
                options_.ReadStandardInput = true;
            else
                text.push_back(word);
        }
        const int sources = int(options_.ReadStandardInput) + int(options_.InputFile.has_value()) + int(!text.empty());
        if (sources > 1) {
            error_ = "podaj tekst, \u201E-\u201D (standardowe wejście) albo --file=PLIK, tylko jedno z nich";
            return false;
        }
        for (std::size_t i = 0; i < text.size(); ++i)
            options_.Text += (i == 0 ? "" : " ") + text[i];
        options_.Encode = sources == 1;
        return true;
    }

    std::string Consistency() const
    {
        const bool sound = options_.OutFile || options_.Play;
        if (!options_.Encode &&
            (sound || slashGiven_ || options_.Decode || options_.Strict || options_.Quiet || options_.Format))
            return "opcje --slash, --out, --play, --decode, --strict, --quiet i --format wymagają tekstu (albo "
                   "\u201E-\u201D, albo --file=PLIK)";
        if (options_.Decode && (sound || slashGiven_ || options_.Wpm || toneGiven_ || options_.FarnsworthWpm ||
                                options_.Format || options_.CodeAlphabet))
            return "opcja --decode nie łączy się z --out, --play, --slash, --alphabet, --format, --wpm, --tone ani "
                   "--farnsworth";
        if (options_.Format && !options_.OutFile)
            return "opcja --format działa tylko z --out";
        if ((options_.Wpm || toneGiven_ || options_.FarnsworthWpm) && !sound)
            return "opcje --wpm, --tone i --farnsworth działają tylko z --out albo --play";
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

Alphabet CommandAlphabet(const MorseOptions& options) { return options.CodeAlphabet.value_or(Alphabet::Full); }

std::variant<MorseOptions, UsageError> ParseMorseOptions(const std::vector<std::string>& arguments)
{
    return Parser().Parse(arguments);
}

} // namespace morse
