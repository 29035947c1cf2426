#pragma once
// Morse code heard in a stream of samples.
//
// The tone is found first: the first seconds are held back and searched,
// frame by frame, for the frequency whose power comes and goes the most
// (a keyed tone; a steady carrier or noise hardly varies). From then on the
// samples are mixed down from that frequency and low-pass filtered (100 Hz,
// wide enough for a 12 ms dot at 100 WPM), and a running average over about
// a third of a dot narrows the band further as the speed allows. The first
// guess at the speed comes from the held seconds, averaged just enough for
// the tone to stand clear of the noise.
//
// The envelope, one value a millisecond, is keyed at the middle between its
// two levels (the noise floor and the tone, each followed while its state
// lasts), with a margin either side, and never below three times the
// floor's own spread above it: in a weak signal a character is lost rather
// than one made up of noise. A change shorter than about a third of a dot
// is noise and is ignored. While the tone is not clear of the noise the
// average never shortens, so that noise read as fast marks cannot speed the
// reader up until it hears nothing but noise. KeyingReader reads the marks
// and spaces as code.
//
// One tone a stream: a change of pitch after the tone is found is not followed.

#include "KeyingReader.h"

#include <array>
#include <complex>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morse {

class ToneDecoder {
public:
    using CodeSink = std::function<void(std::string_view morseText)>;

    // Samples of one channel at sampleRate (at least 2000) a second, full
    // scale ±1. onCode receives the Morse text as KeyingReader writes it,
    // after each Feed and Finish that brought some.
    ToneDecoder(int sampleRate, CodeSink onCode);

    void Feed(std::span<const float> samples);
    // The end of the stream: writes what is held back and the final "\n".
    void Finish();

    // The tone's frequency in hertz, once found.
    std::optional<double> Pitch() const { return pitch_; }

private:
    bool TryFindPitch(bool atEnd);
    void StartTone(double hertz);
    void Mix(float sample);
    void Frame(std::complex<double> value);
    void Key(double envelope);
    void EndRun();
    // Whether the tone stands clear of the noise at the present average.
    bool Clear() const;
    void Flush();

    int sampleRate_;
    CodeSink onCode_;
    std::string text_;
    KeyingReader reader_;

    // Before the tone is found: the samples held back.
    std::vector<float> held_;
    std::optional<double> pitch_;

    // The mixer and the low-pass filter (two biquad sections).
    std::complex<double> oscillator_{1.0, 0.0}, step_{1.0, 0.0};
    std::size_t sinceRenormal_ = 0;
    struct Biquad {
        double B0, B1, B2, A1, A2;
        std::complex<double> Z1, Z2;
        std::complex<double> Run(std::complex<double> in);
    };
    std::array<Biquad, 2> lowPass_{};
    std::size_t samplesPerFrame_ = 1, inFrame_ = 0;
    double frameSeconds_ = 0.001;

    // The envelope: the frames held while the tone's levels are first
    // measured, then a running average over the last `average_` frames.
    std::vector<std::complex<double>> firstFrames_;
    bool levelsKnown_ = false;
    std::array<std::complex<double>, 64> recent_{};
    std::size_t recentNext_ = 0, average_ = 1;
    double low_ = 0.0, high_ = 0.0, lowSpread_ = 0.0;

    // The keying: the state, how long it has lasted, and a change waiting
    // to prove itself longer than noise.
    bool on_ = false;
    std::size_t runFrames_ = 0, candidateFrames_ = 0;
};

} // namespace morse
