#pragma once
// Sound playback: one WAV file at a time, synchronously.
//
// The output device is opened on the first call and stays open, as 16-bit
// signed mono at SoundSampleRate; every file is converted to that format and
// queued behind the one before it, so that consecutive calls sound as one
// continuous recording with no gap or click between the files.

#include <functional>
#include <string>

namespace platform {

// The rate the output is opened at; our own sound files are made at this rate
// so that they are played without resampling.
constexpr int SoundSampleRate = 48000;

// Plays the WAV file (a data file name, looked up by FindDataFile) and returns
// when it has finished playing. A file that is missing or cannot be played
// sounds a short default tone instead, and one line naming the file and the
// reason goes to standard error. Without an output device one line says so
// and every call returns at once, silently.
void PlaySound(const std::string& fileName);

// Lets what is still queued play out, then closes the output device. The next
// PlaySound opens it anew. Call it before the program ends.
void CloseSound();

// Where the sounds go. By default the output device; tests install a sink
// that records the file names instead.
using SoundSink = std::function<void(const std::string& fileName)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// output device.
SoundSink SetSoundSink(SoundSink sink);

} // namespace platform
