#include "KeyingReader.h"

#include <algorithm>
#include <cmath>

namespace morse {

namespace {

// How many recent lengths of each kind the estimates rest on: enough for
// every kind of gap to turn up in ordinary text, few enough to follow a
// change of speed within a few characters.
constexpr std::size_t MarkHistory = 24;
constexpr std::size_t GapHistory = 48;
// Two kinds of length are told apart where neighbouring sorted lengths
// differ by this factor; a dash is 3 dots, the gaps 1, 3 and 7 units, and
// timing noise rarely stretches one length by half against its neighbour.
constexpr double GroupJump = 1.6;
// Events held back at most before the lengths are taken as settled.
constexpr std::size_t MaxHeld = 160;

struct Group {
    std::size_t Begin, End; // indices into the sorted lengths
};

double Median(const std::vector<double>& sorted, const Group& group)
{
    const std::size_t count = group.End - group.Begin;
    const std::size_t middle = group.Begin + count / 2;
    return count % 2 == 1 ? sorted[middle] : 0.5 * (sorted[middle - 1] + sorted[middle]);
}

// Splits sorted lengths into at most maxGroups groups at the largest jumps
// of at least GroupJump, each side holding at least minSize lengths.
std::vector<Group> Groups(const std::vector<double>& sorted, std::size_t maxGroups, std::size_t minSize)
{
    std::vector<std::pair<double, std::size_t>> jumps; // ratio, index of the first of the upper group
    for (std::size_t i = minSize; i + minSize <= sorted.size(); ++i) {
        if (sorted[i - 1] > 0.0 && sorted[i] / sorted[i - 1] >= GroupJump) {
            jumps.emplace_back(sorted[i] / sorted[i - 1], i);
        }
    }
    std::sort(jumps.begin(), jumps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::size_t> cuts;
    for (const auto& jump : jumps) {
        if (cuts.size() + 1 >= maxGroups) {
            break;
        }
        // A second cut must leave each group its minimum size.
        const bool roomy = std::all_of(cuts.begin(), cuts.end(), [&](std::size_t cut) {
            return cut > jump.second ? cut - jump.second >= minSize : jump.second - cut >= minSize;
        });
        if (roomy) {
            cuts.push_back(jump.second);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<Group> groups;
    std::size_t begin = 0;
    for (std::size_t cut : cuts) {
        groups.push_back({begin, cut});
        begin = cut;
    }
    if (begin < sorted.size()) {
        groups.push_back({begin, sorted.size()});
    }
    return groups;
}

std::vector<double> Sorted(const std::deque<double>& history)
{
    std::vector<double> sorted(history.begin(), history.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

KeyingReader::KeyingReader(std::string& out) : out_(out) {}

void KeyingReader::Mark(double seconds) { Take({true, seconds}); }

void KeyingReader::Space(double seconds) { Take({false, seconds}); }

void KeyingReader::Remember(std::deque<double>& history, double seconds, std::size_t limit)
{
    history.push_back(seconds);
    if (history.size() > limit) {
        history.pop_front();
    }
}

void KeyingReader::Take(const Event& event)
{
    if (event.IsMark) {
        Remember(marks_, event.Seconds, MarkHistory);
    } else if (!marks_.empty()) {
        // A space before the first mark is only the silence before the signal.
        Remember(gaps_, event.Seconds, GapHistory);
    }
    if (settled_) {
        Estimate();
        Write(event);
        return;
    }
    held_.push_back(event);
    if (Settled()) {
        Estimate();
        settled_ = true;
        for (const Event& held : held_) {
            Write(held);
        }
        held_.clear();
    }
}

bool KeyingReader::Settled() const
{
    if (held_.size() >= MaxHeld) {
        return true;
    }
    if (marks_.size() < 12 || gaps_.size() < 24) {
        return false;
    }
    return Groups(Sorted(marks_), 2, 2).size() == 2;
}

void KeyingReader::Estimate()
{
    // Marks: dots and dashes. Marks far shorter than most are noise.
    if (marks_.empty()) {
        return;
    }
    std::vector<double> marks = Sorted(marks_);
    const double typical = marks[marks.size() / 2];
    std::erase_if(marks, [&](double mark) { return mark < 0.25 * typical; });
    const std::vector<Group> markGroups = Groups(marks, 3, marks.size() >= 6 ? 2 : 1);
    const double oldDot = dot_;
    if (markGroups.size() == 3) {
        // Two speeds in the history: the newest mark outside the middle
        // group (the old dashes or the new ones) tells which pair is now.
        bool upper = dot_ > Median(marks, markGroups[1]);
        for (auto mark = marks_.rbegin(); mark != marks_.rend(); ++mark) {
            if (*mark < marks[markGroups[1].Begin] && *mark >= 0.25 * typical) {
                upper = false;
                break;
            }
            if (*mark >= marks[markGroups[2].Begin]) {
                upper = true;
                break;
            }
        }
        dot_ = Median(marks, markGroups[upper ? 1 : 0]);
        dash_ = Median(marks, markGroups[upper ? 2 : 1]);
    } else if (markGroups.size() == 2) {
        dot_ = Median(marks, markGroups[0]);
        dash_ = Median(marks, markGroups[1]);
    } else if (dot_ > 0.0) {
        // One kind only in the history: the newest mark nudges its kind.
        const double newest = marks_.back();
        double& kind = newest < std::sqrt(dot_ * dash_) ? dot_ : dash_;
        kind += 0.2 * (newest - kind);
    } else {
        // The first estimate from marks of one length. Against the shortest
        // gaps, three times as long is a dash (the gaps inside a character
        // of dashes); otherwise they are dots: a run of equal marks and gaps
        // reads the same as dots at one speed and dashes at three times it,
        // and the dots are the likelier.
        const std::vector<double> gaps = Sorted(gaps_);
        const double length = Median(marks, {0, marks.size()});
        const bool dashes = !gaps.empty() && length >= 2.0 * Median(gaps, Groups(gaps, 3, 1).front());
        dot_ = dashes ? length / 3.0 : length;
        dash_ = dashes ? length : 3.0 * length;
    }

    if (oldDot > 0.0 && (dot_ > GroupJump * oldDot || oldDot > GroupJump * dot_)) {
        // The speed has changed, and the gaps with it: what the history
        // holds of the old speed would only mislead.
        const double scale = dot_ / oldDot;
        elementGap_ *= scale;
        charGap_ *= scale;
        wordGap_ *= scale;
        while (marks_.size() > 6) {
            marks_.pop_front();
        }
        while (gaps_.size() > 2) {
            gaps_.pop_front();
        }
    }

    // Gaps far shorter than a dot are noise too.
    std::vector<double> gaps = Sorted(gaps_);
    std::erase_if(gaps, [&](double gap) { return gap < 0.4 * dot_; });
    const std::vector<Group> gapGroups = Groups(gaps, 3, 1);
    // Gaps: the unit measured by the difference of dash and dot holds even
    // when every mark is shortened (or lengthened) by the same time and every
    // gap lengthened by it, as ramps and filters do.
    const double unit = std::max(0.5 * (dash_ - dot_), 0.3 * dot_);
    if (gapGroups.empty()) {
        if (elementGap_ == 0.0) {
            elementGap_ = unit;
            charGap_ = 3.0 * unit;
            wordGap_ = 7.0 * unit;
        }
        return;
    }
    std::size_t next = 0;
    bool sawElement = false, sawChar = false, sawWord = false;
    if (Median(gaps, gapGroups[0]) < 2.0 * unit) {
        elementGap_ = Median(gaps, gapGroups[0]);
        sawElement = true;
        next = 1;
    }
    const std::size_t left = gapGroups.size() - next;
    if (left >= 2) {
        charGap_ = Median(gaps, gapGroups[next]);
        // A third long group can only be a stray split of the longest gaps.
        wordGap_ = Median(gaps, {gapGroups[next + 1].Begin, gaps.size()});
        sawChar = sawWord = true;
    } else if (left == 1) {
        const double length = Median(gaps, gapGroups[next]);
        // One group of long gaps: after gaps inside characters they are the
        // gaps between characters (one word, at any spacing); alone, the
        // length tells: 3 units between characters, 7 between words.
        if (sawElement || length < 5.0 * unit) {
            charGap_ = length;
            sawChar = true;
        } else {
            wordGap_ = length;
            sawWord = true;
        }
    }
    if (!sawElement && elementGap_ == 0.0) {
        elementGap_ = unit;
    }
    if (!sawChar && (charGap_ == 0.0 || charGap_ >= wordGap_)) {
        charGap_ = sawWord ? wordGap_ * 3.0 / 7.0 : 3.0 * elementGap_;
    }
    if (!sawWord && (wordGap_ == 0.0 || wordGap_ <= 1.5 * charGap_)) {
        wordGap_ = charGap_ * 7.0 / 3.0;
    }
}

void KeyingReader::Write(const Event& event)
{
    if (!event.IsMark) {
        if (absorbing_) {
            pendingGap_ += event.Seconds;
            absorbing_ = false;
        } else if (wroteCode_) {
            gapPending_ = true;
            pendingGap_ = event.Seconds;
        }
        return;
    }
    // A mark far shorter than a dot is noise in a gap: the gap goes on.
    if (gapPending_ && event.Seconds < 0.4 * dot_) {
        pendingGap_ += event.Seconds;
        absorbing_ = true;
        return;
    }
    if (gapPending_) {
        WriteGap(pendingGap_);
        gapPending_ = false;
    }
    out_ += event.Seconds < std::sqrt(dot_ * dash_) ? '.' : '-';
    wroteCode_ = true;
}

double KeyingReader::ElementOrCharacter() const
{
    // Where a mark is cut short by a late start and an early end, as in
    // noise, the gaps grow by what the marks lose: measured from the dot
    // and the dash, a gap inside a character is 2 units less a dot long
    // and one between characters 4 units less a dot, whatever that loss.
    const double unit = std::max(0.5 * (dash_ - dot_), 0.3 * dot_);
    return std::max(3.0 * unit - dot_, unit);
}

void KeyingReader::WriteGap(double seconds)
{
    if (seconds < ElementOrCharacter()) {
        return;
    }
    out_ += seconds < std::sqrt(charGap_ * wordGap_) ? " " : " / ";
}

void KeyingReader::Finish()
{
    if (!settled_) {
        Estimate();
        settled_ = true;
        for (const Event& held : held_) {
            Write(held);
        }
        held_.clear();
    }
    if (wroteCode_) {
        out_ += '\n';
    }
    wroteCode_ = false;
    gapPending_ = false;
    absorbing_ = false;
}

} // namespace morse
