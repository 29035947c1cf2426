// The audio decoder's speed and its errors in noise: Morse sound made as the
// program makes it (random letters and digits in words of five, 20 WPM),
// decoded by morse::ToneDecoder. Prints "key value" lines for bench/report:
//   decode_realtime   seconds of 48 kHz sound decoded per second of CPU
//   cer_<N>           character error rate at N dB SNR (tone power against
//                     the noise power in 500 Hz), edit distance over the
//                     expected characters, three noise seeds summed
//   out_<N>           characters (and word gaps) written against those sent
//                     at N dB: below 1 where weak signals lose characters,
//                     above where noise is read as code

#include "MorseCode.h"
#include "MorseTiming.h"
#include "ToneDecoder.h"
#include "ToneSynthesis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string Keyed;               // as the encoder prints it
    std::vector<std::string> Tokens; // each character's code, "/" between words
};

Text RandomText(std::size_t characters)
{
    morse::MCTType table;
    morse::FillCodeTable(table);
    std::mt19937 random(20261218);
    Text text;
    for (std::size_t i = 0; i < characters; ++i) {
        if (i > 0 && i % 5 == 0) {
            text.Keyed += ' ';
            text.Tokens.emplace_back("/");
        }
        const std::string& code = table[random() % table.size()];
        text.Keyed += code + ' ';
        text.Tokens.push_back(code);
    }
    return text;
}

std::vector<float> Sound(const std::string& keyed, int rate)
{
    const auto pieces = morse::SynthesizePieces(morse::TimesAt(20, 20), 700.0, rate);
    std::vector<float> samples(rate / 2, 0.0F); // half a second of silence first
    for (morse::SoundPiece piece : morse::SoundPieces(keyed)) {
        for (std::int16_t sample : pieces[static_cast<std::size_t>(piece)]) {
            samples.push_back(static_cast<float>(0.5 * sample / 32768.0));
        }
    }
    samples.resize(samples.size() + rate / 2, 0.0F);
    return samples;
}

std::string Decode(const std::vector<float>& samples, int rate)
{
    std::string text;
    morse::ToneDecoder decoder(rate, [&](std::string_view code) { text += code; });
    for (std::size_t start = 0; start < samples.size(); start += 4096) {
        decoder.Feed(
            std::span<const float>(samples).subspan(start, std::min<std::size_t>(4096, samples.size() - start)));
    }
    decoder.Finish();
    return text;
}

std::vector<std::string> Tokens(const std::string& text)
{
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

std::size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The tone's power while it sounds, from its peak: the synthesiser's own
// level, whatever it is, times the scale Sound() applies.
double TonePower(const std::vector<float>& samples)
{
    float peak = 0.0F;
    for (float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak * peak / 2.0;
}

void AddNoise(std::vector<float>& samples, int rate, double snrDb, std::uint32_t seed)
{
    const double tonePower = TonePower(samples);
    const double sigma = std::sqrt(tonePower / std::pow(10.0, snrDb / 10.0) * (rate / 2.0) / 500.0);
    std::mt19937 random(seed);
    const auto uniform = [&] { return (static_cast<double>(random()) + 1.0) / 4294967297.0; };
    for (float& sample : samples) {
        sample += static_cast<float>(sigma * std::sqrt(-2.0 * std::log(uniform())) *
                                     std::cos(2.0 * std::numbers::pi * uniform()));
    }
}

} // namespace

int main()
{
    const Text text = RandomText(250);

    const int rate = 48000;
    const auto clean = Sound(text.Keyed, rate);
    const auto start = std::chrono::steady_clock::now();
    const std::string decoded = Decode(clean, rate);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("decode_realtime %.0f\n", static_cast<double>(clean.size()) / rate / elapsed.count());
    std::printf("decode_clean_errors %zu\n", EditDistance(text.Tokens, Tokens(decoded)));

    const int noisyRate = 8000;
    const auto quiet = Sound(text.Keyed, noisyRate);
    for (const int snr : {-3, 0, 3, 5, 7, 10, 15, 20}) {
        std::size_t errors = 0, total = 0, written = 0;
        for (const std::uint32_t seed : {1U, 2U, 3U}) {
            auto noisy = quiet;
            AddNoise(noisy, noisyRate, snr, seed);
            const auto tokens = Tokens(Decode(noisy, noisyRate));
            errors += EditDistance(text.Tokens, tokens);
            total += text.Tokens.size();
            written += tokens.size();
        }
        std::printf("cer_%d %.4f\n", snr, static_cast<double>(errors) / static_cast<double>(total));
        std::printf("out_%d %.2f\n", snr, static_cast<double>(written) / static_cast<double>(total));
    }
}
