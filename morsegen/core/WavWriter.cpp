#include "WavWriter.h"

#include "SaveFile.h"

#include <cerrno>
#include <ostream>

namespace morse {

namespace {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr std::uint32_t HeaderSize = 44;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(HeaderSize + dataSize);
    bytes += "RIFF";
    PutLittleEndian(bytes, HeaderSize - 8 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4); // the format chunk's size
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, 1, 2);  // mono
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4); // bytes a second
    PutLittleEndian(bytes, 2, 2);                                          // bytes a frame
    PutLittleEndian(bytes, 16, 2);                                         // bits a sample
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (std::int16_t sample : samples)
        PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

// Whether the samples fit one WAV file: a RIFF file counts its bytes in 32
// bits.
bool FitsWav(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t MaxDataSize = 0xFFFFFFFFu - 36;
    return samples.size() * 2 <= MaxDataSize;
}

} // namespace

void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate)
{
    if (!FitsWav(samples))
        throw platform::FileSaveError(path, EFBIG);
    platform::SaveFile(path, WavBytes(samples, sampleRate));
}

void WriteWavToStandardOutput(std::ostream& out, const std::vector<std::int16_t>& samples, int sampleRate)
{
    const auto failed = [](int error) {
        return platform::Error("Nie można wypisać dźwięku na standardowe wyjście. " +
                               (error != 0 ? platform::SystemReason(error) : std::string("Błąd zapisu")) + ".");
    };
    if (!FitsWav(samples))
        throw failed(EFBIG);
    const std::string bytes = WavBytes(samples, sampleRate);
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
        throw failed(errno);
}

} // namespace morse
