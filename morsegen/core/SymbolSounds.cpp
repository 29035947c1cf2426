#include "SymbolSounds.h"

namespace morse {

const char* SoundFileOf(SoundPiece piece)
{
    switch (piece) {
    case SoundPiece::Dot: return "dot.wav";
    case SoundPiece::Dash: return "dash.wav";
    case SoundPiece::CharGap:
    case SoundPiece::WordGap: break;
    }
    return "silentdot.wav";
}

} // namespace morse
