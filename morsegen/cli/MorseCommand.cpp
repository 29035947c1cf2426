#include "MorseCommand.h"

#include "DataFile.h"
#include "DataPath.h"
#include "Errors.h"
#include "MorseTiming.h"
#include "Sound.h"
#include "SoundReport.h"
#include "ToneSynthesis.h"
#include "UserCharacters.h"
#include "WavDecoder.h"
#include "WavWriter.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace morse {

namespace {

// The window's sound file for each piece: both gaps are its separator.
constexpr std::array<const char*, 4> PieceFiles = {"dot.wav", "dash.wav", "silentdot.wav", "silentdot.wav"};

// The samples of one of the window's sound files, as the window plays it.
std::vector<std::int16_t> FileSamples(const std::string& fileName)
{
    std::string problem;
    try {
        const std::string path = platform::FindDataFile(fileName);
        platform::SoundSamples samples;
        std::string reason;
        if (platform::DecodeWav(platform::DataFile(path).ReadAll(), samples, reason))
            return samples;
        problem = "Nie można odtworzyć pliku \u201E" + path + "\u201D: " + reason + ".";
    } catch (const platform::Error& error) {
        problem = error.what();
    }
    platform::ReportSoundLine(problem + " Zamiast niego brzmi dźwięk domyślny.");
    return platform::DefaultTone();
}

std::array<std::vector<std::int16_t>, 4> PieceSamples(const MorseOptions& options)
{
    if (options.Wpm) {
        const KeyingTimes times = TimesAt(*options.Wpm, options.FarnsworthWpm.value_or(*options.Wpm));
        return SynthesizePieces(times, options.ToneHertz, platform::SoundSampleRate);
    }
    const std::vector<std::int16_t> separator = FileSamples(PieceFiles[2]);
    return {FileSamples(PieceFiles[0]), FileSamples(PieceFiles[1]), separator, separator};
}

// A folder of its own for the made tones while they play, removed after.
class ToneFolder {
public:
    explicit ToneFolder(const std::array<std::vector<std::int16_t>, 4>& pieces)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "morsegen-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw platform::FileOpenError(pattern, errno);
        folder_ = pattern;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            files_[i] = (folder_ / ("piece" + std::to_string(i) + ".wav")).string();
            WriteWavFile(files_[i], pieces[i], platform::SoundSampleRate);
        }
    }
    ~ToneFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ToneFolder(const ToneFolder&) = delete;
    ToneFolder& operator=(const ToneFolder&) = delete;

    const std::string& File(SoundPiece piece) const { return files_[static_cast<std::size_t>(piece)]; }

private:
    std::filesystem::path folder_;
    std::array<std::string, 4> files_;
};

// Plays the code as the window does: one sound file a piece, in one run.
// Tones made here are written to files first, so that they take the very
// same path.
void PlayMorse(const MorseOptions& options, const std::string& morseText)
{
    const std::vector<SoundPiece> pieces = SoundPieces(morseText);
    std::optional<ToneFolder> tones;
    if (options.Wpm)
        tones.emplace(PieceSamples(options));
    platform::BeginSoundRun();
    for (SoundPiece piece : pieces) {
        const std::string file = tones ? tones->File(piece) : PieceFiles[static_cast<std::size_t>(piece)];
        if (!platform::PlaySound(file))
            return; // stopped: the program is ending
    }
    platform::EndSoundRun();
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
    const std::array<std::vector<std::int16_t>, 4> pieceSamples = PieceSamples(options);
    std::vector<std::int16_t> sound;
    for (SoundPiece piece : SoundPieces(morseText)) {
        const std::vector<std::int16_t>& samples = pieceSamples[static_cast<std::size_t>(piece)];
        sound.insert(sound.end(), samples.begin(), samples.end());
    }
    return sound;
}

int RunMorseCommand(const MorseOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    try {
        const std::string morseText = EncodeOptionsText(options, in);
        if (options.WavFile)
            WriteWavFile(*options.WavFile, MorseSound(options, morseText), platform::SoundSampleRate);
        if (!options.WavFile || options.Play)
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
