#pragma once
// A sound file of the data files as the samples the output plays. The one
// place where a sound file is found, read and decoded: PlaySound loads its
// files here, and so does whatever wants a file's samples without playing
// them (morsegen's command line joining them into a WAV file).

#include "SoundFormat.h"

#include <string>

namespace platform {

// What sounds in place of a file that is missing, cannot be read or cannot
// be decoded: the default tone, so that a lost dot or dash is still heard,
// or, for a file of silence (the separator's), silence, so that a gap
// stays a gap rather than turning into one more beep.
enum class SoundStandIn { Beep, Silence };

// Looks the file up among the data files (FindDataFile), reads its RIFF
// chunk (ReadWavFile) and decodes it whole (DecodeWav). A file that is
// missing, cannot be read or cannot be decoded gives its stand-in instead
// (DefaultTone or StandInSilence), and one line on standard error naming
// the file's full path and the reason.
SoundSamples LoadSoundFile(const std::string& fileName, SoundStandIn standIn = SoundStandIn::Beep);

} // namespace platform
