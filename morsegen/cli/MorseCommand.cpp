#include "MorseCommand.h"

#include "Errors.h"
#include "MorseTiming.h"
#include "Sound.h"
#include "SoundFile.h"
#include "SoundFileWriter.h"
#include "SymbolSounds.h"
#include "ToneSynthesis.h"
#include "UserCharacters.h"

#include <array>
#include <iostream>
#include <iterator>
#include <map>

namespace morse {

namespace {

using Samples = std::vector<std::int16_t>;

// The sound of each piece, in the order of SoundPiece.
using PieceSounds = std::array<Samples, 4>;

// The sound of each piece the code uses, as the options ask for it: tones
// made here at a speed, else the window's sound files, each loaded once.
PieceSounds SoundsOfPieces(const MorseOptions& options, const std::vector<SoundPiece>& pieces)
{
    if (options.Wpm) {
        const KeyingTimes times = TimesAt(*options.Wpm, options.FarnsworthWpm.value_or(*options.Wpm));
        return SynthesizePieces(times, options.ToneHertz, platform::SoundSampleRate);
    }
    // Loaded in the order the code first uses them, as the window would;
    // a file the code does not use is not read, and says nothing when
    // missing.
    std::map<std::string, Samples> files;
    PieceSounds sounds;
    std::array<bool, 4> known{};
    for (SoundPiece piece : pieces) {
        const auto index = static_cast<std::size_t>(piece);
        if (known[index])
            continue;
        const std::string file = SoundFileOf(piece);
        auto loaded = files.find(file);
        if (loaded == files.end())
            loaded = files
                         .emplace(file, platform::LoadSoundFile(file, SoundFileIsSilence(piece)
                                                                          ? platform::SoundStandIn::Silence
                                                                          : platform::SoundStandIn::Beep))
                         .first;
        sounds[index] = loaded->second;
        known[index] = true;
    }
    return sounds;
}

// Plays the code as the window does, one sound a piece in one run.
void PlayMorse(const MorseOptions& options, const std::string& morseText)
{
    const std::vector<SoundPiece> pieces = SoundPieces(morseText);
    const PieceSounds sounds = SoundsOfPieces(options, pieces);
    platform::BeginSoundRun();
    for (SoundPiece piece : pieces)
        if (!platform::PlaySamples(sounds[static_cast<std::size_t>(piece)]))
            return; // stopped: the program is ending
    platform::EndSoundRun();
}

// Writes the sound piece by piece as it is made, in the format the file's
// name asks for.
void WriteMorseSound(const MorseOptions& options, const std::string& morseText, const std::string& path)
{
    const std::vector<SoundPiece> pieces = SoundPieces(morseText);
    const PieceSounds sounds = SoundsOfPieces(options, pieces);
    SoundFileWriter writer(path, std::nullopt, platform::SoundSampleRate);
    for (SoundPiece piece : pieces)
        writer.Write(sounds[static_cast<std::size_t>(piece)]);
    writer.Finish();
}

} // namespace

std::string EncodeOptionsText(const MorseOptions& options, std::istream& in)
{
    std::string text = options.Text;
    if (options.ReadStandardInput) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (text.ends_with('\n'))
            text.pop_back();
        if (text.ends_with('\r'))
            text.pop_back();
        std::string joined;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            joined += text[i] == '\n' ? ' ' : text[i];
        }
        text = std::move(joined);
    }
    MCTType table;
    FillCodeTable(table);
    return Utf8TextToMorse(table, text, options.Separator, options.CodeAlphabet);
}

std::vector<std::int16_t> MorseSound(const MorseOptions& options, const std::string& morseText)
{
    const std::vector<SoundPiece> pieces = SoundPieces(morseText);
    const PieceSounds sounds = SoundsOfPieces(options, pieces);
    Samples sound;
    for (SoundPiece piece : pieces) {
        const Samples& samples = sounds[static_cast<std::size_t>(piece)];
        sound.insert(sound.end(), samples.begin(), samples.end());
    }
    return sound;
}

int RunMorseCommand(const MorseOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    try {
        // Without a sound output the command fails before it prints anything;
        // its one line has no word of a next playback.
        if (options.Play) {
            platform::SetSoundRetryHint(false);
            platform::OpenSoundOutput();
        }
        const std::string morseText = EncodeOptionsText(options, in);
        // "-" is standard output, which then carries the sound alone.
        const bool wavToOut = options.WavFile && *options.WavFile == "-";
        if (options.WavFile)
            WriteMorseSound(options, morseText, *options.WavFile);
        if (!wavToOut && (!options.WavFile || options.Play))
            out << morseText << '\n' << std::flush;
        if (options.Play) {
            PlayMorse(options, morseText);
            platform::CloseSound();
        }
    } catch (const platform::Error& error) {
        err << "morsegen: " << error.what() << '\n' << std::flush;
        return 1;
    }
    return 0;
}

} // namespace morse
