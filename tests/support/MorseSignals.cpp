#include "MorseSignals.h"

#include "MorseTiming.h"
#include "ToneDecoder.h"
#include "ToneSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <sstream>

namespace morsesignals {

std::vector<float> OurTone(const std::string& keyed, int wpm, int overallWpm, double hertz, int rate, double amplitude)
{
    const auto pieces = morse::SynthesizePieces(morse::TimesAt(wpm, overallWpm), hertz, rate);
    std::vector<float> samples;
    for (morse::SoundPiece piece : morse::SoundPieces(keyed)) {
        for (std::int16_t sample : pieces[static_cast<std::size_t>(piece)]) {
            samples.push_back(static_cast<float>(amplitude * sample / 32768.0));
        }
    }
    return samples;
}

std::string Decode(const std::vector<float>& samples, int rate, std::size_t block)
{
    std::string text;
    morse::ToneDecoder decoder(rate, [&](std::string_view code) { text += code; });
    for (std::size_t start = 0; start < samples.size(); start += block) {
        decoder.Feed(std::span<const float>(samples).subspan(start, std::min(block, samples.size() - start)));
    }
    decoder.Finish();
    return text;
}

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
    const double noiseIn500 = TonePower(samples) / std::pow(10.0, snrDb / 10.0);
    const double sigma = std::sqrt(noiseIn500 * (rate / 2.0) / 500.0);
    std::mt19937 random(seed);
    const auto uniform = [&] { return (static_cast<double>(random()) + 1.0) / 4294967297.0; };
    for (float& sample : samples) {
        const double gauss = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
        sample += static_cast<float>(sigma * gauss);
    }
}

std::vector<std::string> Words(const std::string& text)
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

} // namespace morsesignals
