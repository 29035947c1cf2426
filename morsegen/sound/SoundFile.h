#pragma once
// A sound file of the data files as the samples the output plays. The one
// place where a sound file is found, read and decoded: PlaySound loads its
// files here, and so does whatever wants a file's samples without playing
// them (morsegen's command line joining them into a WAV file).

#include "SoundFormat.h"

#include <string>

namespace platform {

// Looks the file up among the data files (FindDataFile), reads its RIFF
// chunk (ReadWavFile) and decodes it whole (DecodeWav). A file that is
// missing, cannot be read or cannot be decoded gives the default tone
// instead, and one line on standard error naming the file's full path and
// the reason.
SoundSamples LoadSoundFile(const std::string& fileName);

} // namespace platform
