#include "MorseCommand.h"

#include "AudioDecoder.h"
#include "Errors.h"
#include "LineEncoder.h"
#include "MorseTextDecoder.h"
#include "MorseTiming.h"
#include "OutputWriter.h"
#include "SampleSink.h"
#include "SignalPipe.h"
#include "Sound.h"
#include "SoundFile.h"
#include "SymbolSounds.h"
#include "TextInput.h"
#include "ToneSynthesis.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <unistd.h>

namespace morse {

namespace {

using Samples = std::vector<std::int16_t>;

// The sound of each piece, in the order of SoundPiece: tones made here at a
// speed, else the window's sound files, each loaded when the code first
// uses it, as the window would; a file the code does not use is not read,
// and says nothing when missing.
// What sounds in place of a piece's file that cannot be played: silence for
// a gap, the default beep for a dot or a dash.
platform::SoundStandIn StandInFor(SoundPiece piece)
{
    return SoundFileIsSilence(piece) ? platform::SoundStandIn::Silence : platform::SoundStandIn::Beep;
}

class PieceSounds {
public:
    explicit PieceSounds(const MorseOptions& options)
    {
        if (!options.Wpm)
            return;
        const KeyingTimes times = TimesAt(*options.Wpm, options.FarnsworthWpm.value_or(*options.Wpm));
        sounds_ = SynthesizePieces(times, options.ToneHertz, platform::SoundSampleRate);
        known_.fill(true);
    }

    const Samples& Of(SoundPiece piece)
    {
        const auto index = static_cast<std::size_t>(piece);
        if (!known_[index]) {
            const std::string file = SoundFileOf(piece);
            auto loaded = files_.find(file);
            if (loaded == files_.end())
                loaded = files_.emplace(file, platform::LoadSoundFile(file, StandInFor(piece))).first;
            sounds_[index] = loaded->second;
            known_[index] = true;
        }
        return sounds_[index];
    }

private:
    std::array<Samples, 4> sounds_;
    std::array<bool, 4> known_{};
    std::map<std::string, Samples> files_;
};

// Whether the file's name says it holds sound rather than Morse text.
bool IsSoundFileName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "wav" || extension == "flac" || extension == "ogg" || extension == "oga" ||
           extension == "opus" || extension == "mp3";
}

// A termination signal stopped the command.
struct Interrupted {};

// A file opened for reading, closed when done.
class InputFile {
public:
    explicit InputFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (descriptor_ < 0)
            throw platform::FileOpenError(path, errno);
    }
    ~InputFile() { ::close(descriptor_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

class Command {
public:
    Command(const MorseOptions& options, std::string programName)
        : options_(options),
          programName_(std::move(programName)),
          signals_({SIGINT, SIGTERM}),
          out_(STDOUT_FILENO, "kodu na standardowe wyjście")
    {
        // A signal stops the sound within milliseconds, whatever it waits for.
        platform::StopSoundWhen([this] { return signals_.Caught(); });
    }

    ~Command()
    {
        if (playing_)
            platform::CloseSound();
        platform::StopSoundWhen({});
    }

    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    int Run()
    {
        try {
            return options_.Decode ? Decode() : Encode();
        } catch (const Interrupted&) {
            return SignalStatus();
        }
    }

private:
    const MorseOptions& options_;
    std::string programName_;
    platform::SignalPipe signals_;
    OutputWriter out_;
    std::vector<std::unique_ptr<SampleSink>> sinks_;
    bool playing_ = false;
    bool printCode_ = true;
    // What the command could not send or decode; the list is emptied once
    // reported, the flag remembers it for --strict.
    std::vector<Unsendable> unsendable_;
    std::vector<UnknownCode> unknown_;
    bool anyFailed_ = false;
    // Character by character at a terminal: the code of the line so far,
    // printed when the line ends.
    bool keyByKey_ = false;
    std::string lineCode_;
    // Whether the input's last line has no line break yet.
    bool lineOpen_ = false;

    int SignalStatus()
    {
        if (playing_)
            platform::StopSoundRun();
        const int signalNumber = signals_.TakeSignal();
        return 128 + (signalNumber != 0 ? signalNumber : SIGTERM);
    }

    void Warn(const std::string& line) const
    {
        if (!options_.Quiet)
            std::cerr << programName_ << ": " << line << '\n' << std::flush;
    }

    template <typename Problem>
    void Report(std::vector<Problem>& problems)
    {
        for (const Problem& problem : problems)
            Warn(WarningLine(problem));
        anyFailed_ = anyFailed_ || !problems.empty();
        problems.clear();
    }

    // Reads the text's source piece by piece and hands each to the step;
    // the words of the command line are one piece.
    void ReadText(const std::function<void(std::string_view)>& step)
    {
        if (!options_.ReadStandardInput && !options_.InputFile) {
            step(options_.Text);
            return;
        }
        std::unique_ptr<InputFile> file;
        if (options_.InputFile)
            file = std::make_unique<InputFile>(*options_.InputFile);
        const int descriptor = file ? file->Descriptor() : STDIN_FILENO;
        const std::string name = file ? "pliku \u201E" + *options_.InputFile + "\u201D" : "standardowego wejścia";
        TextInput input(descriptor, name, signals_.ReadDescriptor(), options_.Play && !file);
        keyByKey_ = input.CharacterByCharacter();
        std::string piece;
        for (;;) {
            const TextInput::Got got = input.Read(piece);
            if (got == TextInput::Got::Signal)
                throw Interrupted{};
            if (got == TextInput::Got::End)
                break;
            lineOpen_ = piece.back() != '\n';
            step(piece);
        }
    }

    // Prints text as it is made, flushed at once, so that a pipe left open
    // shows each line when it is complete.
    void Print(std::string_view text)
    {
        if (!printCode_)
            return;
        if (keyByKey_) {
            lineCode_ += text;
            const std::size_t end = lineCode_.rfind('\n');
            if (end == std::string::npos)
                return;
            out_.Append(std::string_view(lineCode_).substr(0, end + 1));
            lineCode_.erase(0, end + 1);
        } else {
            out_.Append(text);
        }
        out_.Flush();
    }

    // Ends the output's last line when the input's has no line break.
    void EndLastLine()
    {
        if (keyByKey_) {
            lineOpen_ = lineOpen_ || !lineCode_.empty();
            keyByKey_ = false;
            Print(lineCode_);
        }
        if (lineOpen_)
            Print("\n");
    }

    void Sound(std::string_view code, PieceSounds& sounds)
    {
        if (sinks_.empty())
            return;
        for (const SoundPiece piece : SoundPieces(code)) {
            const Samples& samples = sounds.Of(piece);
            for (const auto& sink : sinks_)
                if (!sink->Write(samples))
                    throw Interrupted{};
            if (signals_.Caught())
                throw Interrupted{};
        }
    }

    int Encode()
    {
        const bool soundToOut = options_.OutFile && *options_.OutFile == "-";
        printCode_ = !soundToOut && (!options_.OutFile || options_.Play);
        if (options_.Play) {
            playing_ = true;
            // Without a sound output the command fails before it prints
            // anything, with one line naming the server and the reason (and
            // no word of a next playback: there is none).
            platform::SetSoundRetryHint(false);
            platform::OpenSoundOutput();
        }
        if (options_.OutFile)
            sinks_.push_back(SoundFileSink(*options_.OutFile, options_.Format));
        if (options_.Play)
            sinks_.push_back(PlaybackSink());

        LineEncoder encoder(options_.Separator, CommandAlphabet(options_));
        PieceSounds sounds(options_);
        // The code is printed, its line ended where the text's last line has
        // no line break, before it sounds; that line end sounds no gap.
        const auto code = [&](const std::string& morseText, bool last) {
            Report(unsendable_);
            Print(morseText);
            if (last)
                EndLastLine();
            Sound(morseText, sounds);
        };
        if (!options_.ReadStandardInput && !options_.InputFile) {
            // The words of the command line are one line of text.
            lineOpen_ = true;
            std::string morseText = encoder.Encode(options_.Text, unsendable_);
            code(morseText + encoder.Finish(unsendable_), true);
        } else {
            ReadText([&](std::string_view piece) { code(encoder.Encode(piece, unsendable_), false); });
            code(encoder.Finish(unsendable_), true);
        }
        for (const auto& sink : sinks_)
            sink->Finish();
        if (signals_.Caught())
            throw Interrupted{};
        return options_.Strict && anyFailed_ ? 1 : 0;
    }

    int Decode()
    {
        MorseTextDecoder decoder;
        // Whether the text printed last left its line open.
        bool open = false;
        const auto text = [&](const std::string& decoded) {
            Report(unknown_);
            Print(decoded);
            if (!decoded.empty())
                open = decoded.back() != '\n';
        };
        const std::optional<std::string> soundFile =
            options_.InputFile && IsSoundFileName(*options_.InputFile) ? options_.InputFile
            : !options_.ReadStandardInput && !options_.InputFile && IsSoundFileName(options_.Text)
                ? std::optional(options_.Text)
                : std::nullopt;
        if (soundFile) {
            DecodeSound(*soundFile, [&](std::string_view morseText) {
                if (signals_.Caught())
                    throw Interrupted{};
                text(decoder.Decode(morseText, unknown_));
            });
        } else {
            ReadText([&](std::string_view piece) { text(decoder.Decode(piece, unknown_)); });
        }
        text(decoder.Finish(unknown_));
        // The words of the command line are one line; a recording's text
        // ends its own line.
        lineOpen_ = soundFile ? open : lineOpen_ || (!options_.ReadStandardInput && !options_.InputFile);
        EndLastLine();
        return options_.Strict && anyFailed_ ? 1 : 0;
    }

    static void DecodeSound(const std::string& path, const std::function<void(std::string_view)>& onCode)
    {
        DecodeSoundFile(path, onCode);
    }
};

} // namespace

std::vector<std::int16_t> MorseSound(const MorseOptions& options, const std::string& morseText)
{
    PieceSounds sounds(options);
    Samples sound;
    for (SoundPiece piece : SoundPieces(morseText)) {
        const Samples& samples = sounds.Of(piece);
        sound.insert(sound.end(), samples.begin(), samples.end());
    }
    return sound;
}

int RunMorseCommand(const MorseOptions& options, const std::string& programName)
{
    try {
        Command command(options, programName);
        return command.Run();
    } catch (const platform::Error& error) {
        std::cerr << programName << ": " << error.what() << '\n' << std::flush;
        return 1;
    }
}

} // namespace morse
