#include "ToneDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace morse {

namespace {

// Seconds held back to find the tone in; when they hold none, the older
// half is dropped and the search goes on.
constexpr double SearchSeconds = 4.0;
// Where a Morse tone is looked for.
constexpr double LowestPitch = 150.0, HighestPitch = 3500.0;
// How much more the tone's power must vary than that of a typical frequency.
constexpr double KeyedScore = 8.0;
// The low-pass filter after the mixer: a 12 ms dot passes whole.
constexpr double LowPassHertz = 100.0;
// Frames a level estimate takes to follow a change: a third of a second.
constexpr double LevelFrames = 300.0;
// The longest running average of the envelope, in frames (milliseconds).
constexpr std::size_t LongestAverage = 20;
// The largest sample taken as it is; louder ones are cut to it.
constexpr double Loudest = 1000.0;
// The margin either side of the middle between the levels, as a part of
// their distance.
constexpr double Hysteresis = 0.1;
// How far above the noise floor the tone must rise, in the floor's own
// standard deviations.
constexpr double NoiseMargin = 3.0;
// How far the tone must stand above the noise floor, in the floor's spread,
// for the marks of a first guess at the speed to be trusted.
constexpr double ClearRise = 12.0;
// How much slower a level drifts towards values of the other state.
constexpr double DriftFactor = 10.0;
// The shortest mark or space taken for keying, as a part of a dot.
constexpr double ShortestRun = 0.3;
// ... but never longer than this many frames, so that the dots of a speed
// three times as fast (27 ms at 45 WPM after 15 WPM) still pass and show
// the change.
constexpr std::size_t LongestShortest = 15;

void Fft(std::vector<std::complex<double>>& values)
{
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const auto turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w{1.0, 0.0};
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto even = values[start + k];
                const auto odd = values[start + k + length / 2] * w;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

// The two levels of an envelope that is either off or on: two-means.
std::pair<double, double> Levels(const std::vector<double>& envelope)
{
    const auto [lowest, highest] = std::minmax_element(envelope.begin(), envelope.end());
    double low = *lowest, high = *highest;
    for (int round = 0; round < 20; ++round) {
        const double middle = 0.5 * (low + high);
        double lowSum = 0.0, highSum = 0.0;
        std::size_t lowCount = 0, highCount = 0;
        for (double value : envelope) {
            if (value > middle) {
                highSum += value;
                ++highCount;
            } else {
                lowSum += value;
                ++lowCount;
            }
        }
        if (lowCount == 0 || highCount == 0) {
            break;
        }
        low = lowSum / static_cast<double>(lowCount);
        high = highSum / static_cast<double>(highCount);
    }
    return {low, high};
}

// A first guess at a dot's length in frames: the marks of an envelope cut at
// its middle, the median of the shorter group when they fall into two. Marks
// shorter than `shortest` frames are splinters of noise.
double DotFrames(const std::vector<double>& envelope, double middle, std::size_t shortest)
{
    std::vector<double> marks;
    std::size_t run = 0;
    for (double value : envelope) {
        if (value > middle) {
            ++run;
        } else if (run > 0) {
            if (run >= shortest) {
                marks.push_back(static_cast<double>(run));
            }
            run = 0;
        }
    }
    if (marks.empty()) {
        return 0.0;
    }
    std::sort(marks.begin(), marks.end());
    std::size_t cut = marks.size();
    double widest = 1.6;
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (marks[i] / marks[i - 1] >= widest) {
            widest = marks[i] / marks[i - 1];
            cut = i;
        }
    }
    return marks[cut / 2];
}

// The mean distance of an envelope's noise floor from its low level, away
// from the edges of the marks (where an average over `frames` slopes
// between the levels).
double FloorSpread(const std::vector<double>& envelope, double low, double high, std::size_t frames)
{
    const double middle = 0.5 * (low + high);
    double sum = 0.0;
    std::size_t count = 0, sinceMark = 0;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        sinceMark = envelope[i] > middle ? 0 : sinceMark + 1;
        // A frame is far from the next mark when none follows within `frames`.
        const bool beforeMark =
            std::any_of(envelope.begin() + static_cast<std::ptrdiff_t>(i),
                        envelope.begin() + static_cast<std::ptrdiff_t>(std::min(envelope.size(), i + frames + 1)),
                        [&](double value) { return value > middle; });
        if (sinceMark > frames && !beforeMark) {
            sum += std::abs(envelope[i] - low);
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

std::size_t AverageFor(double dotFrames)
{
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(dotFrames / 3.0)), 1, LongestAverage);
}

} // namespace

std::complex<double> ToneDecoder::Biquad::Run(std::complex<double> in)
{
    const std::complex<double> out = B0 * in + Z1;
    Z1 = B1 * in - A1 * out + Z2;
    Z2 = B2 * in - A2 * out;
    return out;
}

ToneDecoder::ToneDecoder(int sampleRate, CodeSink onCode)
    : sampleRate_(sampleRate), onCode_(std::move(onCode)), reader_(text_)
{
    if (sampleRate < 2000) {
        throw std::invalid_argument("ToneDecoder: sample rate below 2000");
    }
    samplesPerFrame_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRate / 1000.0)));
    frameSeconds_ = static_cast<double>(samplesPerFrame_) / sampleRate;
    // A fourth-order Butterworth low-pass as two biquad sections.
    const double w0 = 2.0 * std::numbers::pi * LowPassHertz / sampleRate;
    const std::array<double, 2> qs{0.54119610, 1.30656296};
    for (std::size_t i = 0; i < 2; ++i) {
        const double alpha = std::sin(w0) / (2.0 * qs[i]);
        const double a0 = 1.0 + alpha;
        const double c = std::cos(w0);
        lowPass_[i] = {
            (1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0, {}, {}};
    }
}

void ToneDecoder::Feed(std::span<const float> samples)
{
    if (pitch_) {
        for (float sample : samples) {
            Mix(sample);
        }
        Flush();
        return;
    }
    const auto limit = static_cast<std::size_t>(SearchSeconds * sampleRate_);
    while (!samples.empty()) {
        const std::size_t take = std::min(samples.size(), limit - held_.size());
        held_.insert(held_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        if (held_.size() < limit) {
            break;
        }
        if (TryFindPitch(false)) {
            for (float sample : samples) {
                Mix(sample);
            }
            break;
        }
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(limit / 2));
    }
    Flush();
}

bool ToneDecoder::TryFindPitch(bool atEnd)
{
    // Frames of about 20 ms (a power of two), overlapping by half, windowed.
    std::size_t length = 64;
    while (static_cast<double>(length) * 1.5 < 0.02 * sampleRate_) {
        length *= 2;
    }
    const std::size_t hop = length / 2;
    if (held_.size() < length) {
        return false;
    }
    const double binHertz = static_cast<double>(sampleRate_) / static_cast<double>(length);
    const auto lowBin = static_cast<std::size_t>(std::ceil(LowestPitch / binHertz));
    const auto highBin = static_cast<std::size_t>(std::floor(std::min(HighestPitch, 0.45 * sampleRate_) / binHertz));
    if (highBin <= lowBin + 2) {
        return false;
    }
    std::vector<double> sum(highBin + 2, 0.0), sumSquares(highBin + 2, 0.0);
    std::vector<std::complex<double>> values(length);
    std::size_t frames = 0;
    for (std::size_t start = 0; start + length <= held_.size(); start += hop, ++frames) {
        for (std::size_t i = 0; i < length; ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
            const float sample = held_[start + i];
            values[i] =
                window * (std::isfinite(sample) ? std::clamp(static_cast<double>(sample), -Loudest, Loudest) : 0.0);
        }
        Fft(values);
        for (std::size_t k = lowBin - 1; k <= highBin + 1; ++k) {
            const double power = std::norm(values[k]);
            sum[k] += power;
            sumSquares[k] += power * power;
        }
    }
    // The score of a frequency is how much its power varies from frame to
    // frame: keying switches it fully on and off.
    std::vector<double> scores;
    std::size_t best = lowBin;
    double bestScore = -1.0, bestMean = 0.0;
    for (std::size_t k = lowBin; k <= highBin; ++k) {
        const double mean = sum[k] / static_cast<double>(frames);
        const double score = sumSquares[k] / static_cast<double>(frames) - mean * mean;
        scores.push_back(score);
        if (score > bestScore) {
            bestScore = score;
            bestMean = mean;
            best = k;
        }
    }
    std::nth_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(scores.size() / 2), scores.end());
    const double typical = scores[scores.size() / 2];
    // Keyed, the power is off for a good part of the time: its variance is
    // a fair part of its mean's square, where a steady carrier's is nearly none.
    const bool keyed = bestScore > 0.0 && bestScore >= KeyedScore * typical && bestScore >= 0.05 * bestMean * bestMean;
    if (!keyed || (!atEnd && frames < 4)) {
        return false;
    }
    // The peak between bins, from a parabola through the log powers.
    const double left = std::log(sum[best - 1] + 1e-30), middle = std::log(sum[best] + 1e-30),
                 right = std::log(sum[best + 1] + 1e-30);
    const double curve = left - 2.0 * middle + right;
    const double offset = curve < 0.0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0.0;
    StartTone((static_cast<double>(best) + offset) * binHertz);
    return true;
}

void ToneDecoder::StartTone(double hertz)
{
    pitch_ = hertz;
    step_ = std::polar(1.0, -2.0 * std::numbers::pi * hertz / sampleRate_);
    for (float sample : held_) {
        Mix(sample);
    }
    held_.clear();
    held_.shrink_to_fit();

    // The levels and a first guess at the speed from the frames so far; then
    // they are keyed as every later frame is.
    std::vector<double> envelope(firstFrames_.size());
    const auto Smooth = [&](std::vector<double>& out, std::size_t frames) {
        std::complex<double> total{};
        for (std::size_t i = 0; i < firstFrames_.size(); ++i) {
            total += firstFrames_[i];
            if (i >= frames) {
                total -= firstFrames_[i - frames];
            }
            out[i] = std::abs(total) / static_cast<double>(frames);
        }
    };
    // The first guess at the speed needs an envelope smooth enough for
    // noise not to split the marks, yet not so smooth that it runs the
    // marks of a fast speed together. So averages are tried from the
    // shortest up, and the first that lifts the tone clearly above the
    // spread of the noise floor shows the marks the guess is taken from.
    // The dot should come out a few times longer than the average; where
    // none does, the first clear one is taken.
    double dot = 0.0, firstClear = 0.0;
    for (const std::size_t frames : {std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{7}, std::size_t{10},
                                     std::size_t{14}, LongestAverage}) {
        Smooth(envelope, frames);
        std::tie(low_, high_) = Levels(envelope);
        // A mark shorter than the average is noise the average let through.
        dot = DotFrames(envelope, 0.5 * (low_ + high_), frames);
        if (high_ - low_ >= ClearRise * FloorSpread(envelope, low_, high_, frames)) {
            if (dot >= 2.0 * static_cast<double>(frames)) {
                break;
            }
            firstClear = firstClear > 0.0 ? firstClear : dot;
        }
        if (frames == LongestAverage && firstClear > 0.0) {
            dot = firstClear;
        }
    }
    average_ = dot > 0.0 ? AverageFor(dot) : LongestAverage;
    Smooth(envelope, average_);
    std::tie(low_, high_) = Levels(envelope);
    lowSpread_ = FloorSpread(envelope, low_, high_, average_);
    levelsKnown_ = true;
    for (const auto& frame : firstFrames_) {
        Frame(frame);
    }
    firstFrames_.clear();
    firstFrames_.shrink_to_fit();
}

void ToneDecoder::Mix(float sample)
{
    // A float file may hold anything: what is not a number is silence, and
    // no sample is louder than a thousand times full scale, so that the
    // filters and the levels stay finite.
    const double clean = std::isfinite(sample) ? std::clamp(static_cast<double>(sample), -Loudest, Loudest) : 0.0;
    std::complex<double> value = clean * oscillator_;
    oscillator_ *= step_;
    if (++sinceRenormal_ == 1024) {
        oscillator_ /= std::abs(oscillator_);
        sinceRenormal_ = 0;
    }
    for (auto& section : lowPass_) {
        value = section.Run(value);
    }
    if (++inFrame_ == samplesPerFrame_) {
        inFrame_ = 0;
        Frame(value);
    }
}

void ToneDecoder::Frame(std::complex<double> value)
{
    if (!levelsKnown_) {
        firstFrames_.push_back(value);
        return;
    }
    recent_[recentNext_] = value;
    recentNext_ = (recentNext_ + 1) % recent_.size();
    std::complex<double> total{};
    for (std::size_t i = 1; i <= average_; ++i) {
        total += recent_[(recentNext_ + recent_.size() - i) % recent_.size()];
    }
    Key(std::abs(total) / static_cast<double>(average_));
}

void ToneDecoder::Key(double envelope)
{
    const double middle = 0.5 * (low_ + high_);
    // The tone is on above the middle between the two levels, and above the
    // noise floor by more than its own peaks reach: in weak signals a
    // character is dropped rather than one made up of noise. A margin either
    // side of the middle keeps a wavering envelope from flickering.
    const double margin = Hysteresis * (high_ - low_);
    const double onAbove = std::max(middle + margin, low_ + NoiseMargin * lowSpread_);
    const double offBelow = std::max(middle - margin, low_ + (NoiseMargin - 2.0) * lowSpread_);
    const bool wanted = on_ ? envelope > offBelow : envelope > onAbove;
    if (wanted == on_ && candidateFrames_ == 0) {
        // Each level follows the values of its own settled state; the other
        // level may only drift, slowly, so that a tone that weakens or a
        // floor that rises is still found.
        if (on_) {
            high_ += (envelope - high_) / LevelFrames;
        } else {
            low_ += (envelope - low_) / LevelFrames;
            // Past the slope of the last mark's end, the floor's own spread.
            if (runFrames_ > average_) {
                lowSpread_ += (std::abs(envelope - low_) - lowSpread_) / LevelFrames;
            }
            if (envelope > middle) {
                high_ += (envelope - high_) / (DriftFactor * LevelFrames);
            }
        }
    }
    if (wanted == on_) {
        runFrames_ += 1 + candidateFrames_;
        candidateFrames_ = 0;
        return;
    }
    // A change counts once it outlasts noise: about a third of a dot, at
    // least 2 ms; where the tone is clear, at most 15 ms, so that a sudden
    // rise of speed shows. In a weak signal it stays a third of a dot.
    const double dotFrames =
        reader_.DotSeconds() > 0.0 ? reader_.DotSeconds() / frameSeconds_ : 3.0 * static_cast<double>(average_);
    std::size_t shortest = std::max<std::size_t>(static_cast<std::size_t>(std::lround(ShortestRun * dotFrames)), 2);
    if (Clear()) {
        shortest = std::min(shortest, LongestShortest);
    }
    if (++candidateFrames_ < shortest) {
        return;
    }
    EndRun();
    on_ = wanted;
    runFrames_ = candidateFrames_;
    candidateFrames_ = 0;
}

bool ToneDecoder::Clear() const { return high_ - low_ >= ClearRise * lowSpread_; }

void ToneDecoder::EndRun()
{
    const double seconds = static_cast<double>(runFrames_) * frameSeconds_;
    if (on_) {
        reader_.Mark(seconds);
        // The running average follows the speed once it has changed by a third.
        const std::size_t wanted = AverageFor(reader_.DotSeconds() / frameSeconds_);
        // In a weak signal the average only grows: marks of noise would
        // otherwise make the speed seem higher, the average shorter and the
        // noise stronger, until it is all that is heard.
        if (reader_.DotSeconds() > 0.0 && (wanted * 3 > average_ * 4 || (wanted * 4 < average_ * 3 && Clear()))) {
            average_ = wanted;
        }
    } else {
        reader_.Space(seconds);
    }
}

void ToneDecoder::Finish()
{
    if (!pitch_ && !TryFindPitch(true)) {
        held_.clear();
        return;
    }
    // Silence after the end lets the filters and the average settle, so that
    // a tone cut off by the end of the stream still ends.
    const auto tail = static_cast<std::size_t>(0.1 * sampleRate_) + (LongestAverage + 30) * samplesPerFrame_;
    for (std::size_t i = 0; i < tail; ++i) {
        Mix(0.0F);
    }
    EndRun();
    reader_.Finish();
    Flush();
}

void ToneDecoder::Flush()
{
    if (!text_.empty()) {
        onCode_(text_);
        text_.clear();
    }
}

} // namespace morse
