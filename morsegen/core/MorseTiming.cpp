#include "MorseTiming.h"

namespace morse {

std::vector<SoundPiece> SoundPieces(std::string_view morseText)
{
    std::vector<SoundPiece> pieces;
    bool inCharacter = false;
    for (char symbol : morseText) {
        if (symbol == '.' || symbol == '-') {
            pieces.push_back(symbol == '.' ? SoundPiece::Dot : SoundPiece::Dash);
            inCharacter = true;
        } else {
            pieces.push_back(inCharacter ? SoundPiece::CharGap : SoundPiece::WordGap);
            inCharacter = false;
        }
    }
    return pieces;
}

KeyingTimes TimesAt(int wpm, int farnsworthWpm)
{
    const double n = wpm;
    const double m = farnsworthWpm;
    const double unit = 1.2 / n;
    // The delay of a standard word; 19 units of it at standard spacing.
    const double delay = (60.0 * n - 37.2 * m) / (m * n);
    return {unit, 3.0 * delay / 19.0, 7.0 * delay / 19.0};
}

double PieceSeconds(SoundPiece piece, const KeyingTimes& times)
{
    switch (piece) {
    case SoundPiece::Dot: return 2.0 * times.Unit;
    case SoundPiece::Dash: return 4.0 * times.Unit;
    // The last dot or dash brought one unit of the gap already.
    case SoundPiece::CharGap: return times.CharGap - times.Unit;
    case SoundPiece::WordGap: return times.WordGap - times.CharGap;
    }
    return 0.0;
}

} // namespace morse
