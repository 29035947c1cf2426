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

bool SoundFileIsSilence(SoundPiece piece) { return piece == SoundPiece::CharGap || piece == SoundPiece::WordGap; }

} // namespace morse
