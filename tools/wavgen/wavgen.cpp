// Writes morsegen's three sound files into the folder given as the argument:
//   wavgen data
#include "MorseTones.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Truncation replaces an existing file, but a missing folder isn't created and makes the open
    // fail.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test lets errors from the final flush count as failures too.
    file.close();
    if (!file) {
        std::cerr << "wavgen: nie można zapisać pliku " << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "użycie: wavgen KATALOG\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A sound with zero tone units takes the same route and comes out as pure silence.
    for (const auto& sound : wavgen::SoundFiles) {
        const auto samples = wavgen::KeyedTone(sound.ToneUnits, sound.SilenceUnits);
        // The first failure ends the run; files already written stay in the folder.
        if (!WriteFile(folder / sound.Name, wavgen::WavFile(samples)))
            return 1;
    }
    return 0;
}
