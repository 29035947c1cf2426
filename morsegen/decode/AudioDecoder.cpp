#include "AudioDecoder.h"

#include "Errors.h"
#include "ToneDecoder.h"

#include <sndfile.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morse {

namespace {

// The rates a Morse tone can be heard at, and the channels a block holds:
// a header claiming more is refused before anything is allocated for it.
constexpr int LowestRate = 2000, HighestRate = 384000;
constexpr int MostChannels = 64;
// Frames read at a time.
constexpr sf_count_t BlockFrames = 4096;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Closes a file descriptor of our own when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
    ~Descriptor()
    {
        if (owned_) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
    bool owned_;
};

// A failure to read the file (or standard input), naming it.
[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    if (path == "-") {
        throw platform::Error("Błąd odczytu standardowego wejścia: " + reason + ".");
    }
    throw platform::InOutError(path, reason);
}

// Why libsndfile could not open a file, in Polish.
std::string OpenFailure(int code)
{
    switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT: return "to nie jest plik dźwiękowy w znanym formacie";
    case SF_ERR_MALFORMED_FILE: return "plik dźwiękowy jest uszkodzony";
    case SF_ERR_UNSUPPORTED_ENCODING: return "ten sposób zapisu dźwięku nie jest obsługiwany";
    default: return "nie udało się odczytać go jako dźwięku";
    }
}

} // namespace

void DecodeSoundFile(const std::string& path, const std::function<void(std::string_view morseText)>& onCode)
{
    const bool standardInput = path == "-";
    const int opened = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) {
        throw platform::FileOpenError(path, errno);
    }
    const Descriptor descriptor(opened, !standardInput);
    struct stat status {};
    if (::fstat(descriptor.Get(), &status) == 0 && S_ISDIR(status.st_mode)) {
        throw platform::FileOpenError(path, EISDIR);
    }
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open_fd(descriptor.Get(), SFM_READ, &info, 0));
    if (!file) {
        Fail(path, OpenFailure(sf_error(nullptr)));
    }
    if (info.samplerate < LowestRate || info.samplerate > HighestRate) {
        Fail(path, "częstotliwość próbkowania " + std::to_string(info.samplerate) +
                       " Hz jest poza zakresem od 2000 do 384000 Hz");
    }
    if (info.channels < 1 || info.channels > MostChannels) {
        Fail(path, "liczba kanałów " + std::to_string(info.channels) + " jest poza zakresem od 1 do 64");
    }

    ToneDecoder decoder(info.samplerate, onCode);
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * channels);
    std::vector<float> mono(static_cast<std::size_t>(BlockFrames));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), block.data(), BlockFrames);
        if (frames <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(frames);
        for (std::size_t i = 0; i < count; ++i) {
            float sum = 0.0F;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += block[i * channels + c];
            }
            mono[i] = sum / static_cast<float>(channels);
        }
        decoder.Feed(std::span<const float>(mono.data(), count));
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        Fail(path, "plik dźwiękowy jest uszkodzony lub urywa się");
    }
    decoder.Finish();
    if (!decoder.Pitch()) {
        Fail(path, "nie słychać w nim tonu kodu Morse'a");
    }
}

} // namespace morse
