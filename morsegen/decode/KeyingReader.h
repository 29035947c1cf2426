#pragma once
// The keying of a Morse signal read as text: the lengths of its marks (tone
// on) and spaces (tone off) become dots, dashes and the three gaps.
//
// The lengths are told apart by their own statistics, not by a speed given
// beforehand: marks fall into two groups (dots and dashes), spaces into up
// to three (inside a character, between characters, between words). Each
// new length joins a short history of recent ones; where the history splits
// into groups (a jump of at least 1.6 times between neighbouring sorted
// lengths), each group's median becomes that kind's length, so the reader
// follows a change of speed within a few characters. A gap inside a
// character is told from one between characters by the marks: both keep
// the characters' speed, and what noise or a filter takes from every mark
// it adds to every gap, which the dot and the dash together measure. Gaps
// between characters and words are judged by the gaps seen, not by the
// dot: with Farnsworth spacing they stretch while the characters keep
// their speed.
//
// Nothing is written until the first marks have settled the lengths (or the
// signal ends): text starts a few characters into the signal, then follows it.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace morse {

class KeyingReader {
public:
    // Appends the Morse text of what is read to out, which the caller empties
    // as it likes: '.'/'-', ' ' between characters, " / " between words.
    explicit KeyingReader(std::string& out);

    void Mark(double seconds);
    void Space(double seconds);
    // The signal has ended: writes what is held back, and "\n" when any code
    // was written.
    void Finish();

    // The length of a dot as now estimated, in seconds; 0 while unknown.
    double DotSeconds() const { return dot_; }

private:
    struct Event {
        bool IsMark;
        double Seconds;
    };
    void Take(const Event& event);
    void Estimate();
    bool Settled() const;
    void Write(const Event& event);
    void WriteGap(double seconds);
    // The gap length that divides the gaps inside a character from those
    // between characters.
    double ElementOrCharacter() const;
    static void Remember(std::deque<double>& history, double seconds, std::size_t limit);

    std::string& out_;
    std::vector<Event> held_; // events before the lengths are settled
    bool settled_ = false;
    std::deque<double> marks_, gaps_;
    double dot_ = 0.0, dash_ = 0.0;
    double elementGap_ = 0.0, charGap_ = 0.0, wordGap_ = 0.0;
    bool wroteCode_ = false;
    bool gapPending_ = false; // a space that follows a written mark
    double pendingGap_ = 0.0;
    bool absorbing_ = false; // a mark of noise was taken into the pending gap
};

} // namespace morse
