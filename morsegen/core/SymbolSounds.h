#pragma once
// Which sound each symbol of a code text makes, in one place for the window
// and the command line: SoundPieces turns the symbols into pieces, one a
// symbol, and each piece sounds one of the window's three sound files.

#include "MorseTiming.h"

namespace morse {

// The sound file of a piece: "dot.wav" for a dot, "dash.wav" for a dash and
// "silentdot.wav" for a separator, whichever gap it ends.
const char* SoundFileOf(SoundPiece piece);

// Whether the piece's file holds silence (the separator's): one that is
// missing or damaged is then replaced by silence, not by a beep, so that a
// gap never sounds like a dot.
bool SoundFileIsSilence(SoundPiece piece);

} // namespace morse
