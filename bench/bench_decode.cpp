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
#include "MorseSignals.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using morsesignals::AddNoise;
using morsesignals::Decode;
using morsesignals::EditDistance;
using morsesignals::Words;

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

// Half a second of silence, the text at 20 WPM at half of full scale, and
// half a second of silence.
std::vector<float> Sound(const std::string& keyed, int rate)
{
    std::vector<float> samples(rate / 2, 0.0F);
    const std::vector<float> tone = morsesignals::OurTone(keyed, 20, 20, 700.0, rate, 0.5);
    samples.insert(samples.end(), tone.begin(), tone.end());
    samples.resize(samples.size() + rate / 2, 0.0F);
    return samples;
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
    std::printf("decode_clean_errors %zu\n", EditDistance(text.Tokens, Words(decoded)));

    const int noisyRate = 8000;
    const auto quiet = Sound(text.Keyed, noisyRate);
    for (const int snr : {-3, 0, 3, 5, 7, 10, 15, 20}) {
        std::size_t errors = 0, total = 0, written = 0;
        for (const std::uint32_t seed : {1U, 2U, 3U}) {
            auto noisy = quiet;
            AddNoise(noisy, noisyRate, snr, seed);
            const auto tokens = Words(Decode(noisy, noisyRate));
            errors += EditDistance(text.Tokens, tokens);
            total += text.Tokens.size();
            written += tokens.size();
        }
        std::printf("cer_%d %.4f\n", snr, static_cast<double>(errors) / static_cast<double>(total));
        std::printf("out_%d %.2f\n", snr, static_cast<double>(written) / static_cast<double>(total));
    }
}
