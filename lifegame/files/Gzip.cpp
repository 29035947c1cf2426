#include "Gzip.h"

#include "Errors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// Ends the inflater on every way out.
struct Inflater {
    z_stream Stream{};
    bool Started = false;
    ~Inflater()
    {
        if (Started)
            inflateEnd(&Stream);
    }
};

std::string MiB(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

} // namespace

bool IsGzip(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::string InflateGzip(std::string_view compressed, const std::string& path, std::size_t limit)
{
    Inflater inflater;
    z_stream& zs = inflater.Stream;
    // 16 + MAX_WBITS: gzip data only, with its header and checksum.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        throw platform::InOutError(path, "nie można rozpakować pliku gzip (brak pamięci)");
    inflater.Started = true;
    // zlib's counts are unsigned int; the data file's limit keeps the input
    // far below that.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    zs.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT_MAX));

    std::string out;
    char buffer[65536];
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        const int status = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = sizeof buffer - zs.avail_out;
        if (out.size() + got > limit)
            throw platform::InOutError(path, "plik gzip rozpakowuje się do ponad " + MiB(limit) +
                                                 ", więcej, niż może mieć plik wzoru");
        out.append(buffer, got);
        if (status == Z_STREAM_END) {
            // Another member may follow, as when gzip files are joined.
            if (zs.avail_in == 0)
                return out;
            if (zs.avail_in < 2 || zs.next_in[0] != 0x1F || zs.next_in[1] != 0x8B)
                throw platform::InOutError(path, "po danych gzip są w pliku inne bajty");
            inflateReset(&zs);
            continue;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && zs.avail_in == 0 && got == 0))
            throw platform::InOutError(path, "plik gzip urywa się przed końcem danych");
        if (status != Z_OK)
            throw platform::InOutError(path, "plik gzip jest uszkodzony");
    }
}
