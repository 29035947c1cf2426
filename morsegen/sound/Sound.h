#pragma once
// Sound playback: one sound at a time, synchronously: a WAV file of the data
// files (PlaySound), or samples the program made (PlaySamples).
//
// The output device is opened by the first sound, as 16-bit signed mono at
// SoundSampleRate; a file is decoded whole to that format (SoundFile) and
// every sound is queued behind the one before it, so that consecutive calls
// sound as one continuous recording with no gap or click between them.
// Where SDL would play through a PulseAudio server our own client of that
// server plays (PulseSoundDevice), since it learns when the last sample has
// been played; elsewhere SDL's audio output does (SdlSoundDevice): once
// everything queued has played its device is paused, the next sound resumes
// it, and after a while without sound it is closed, releasing the sound
// server's stream.

#include "SoundFile.h"
#include "SoundFormat.h"

#include <chrono>
#include <functional>
#include <string>

namespace platform {

// Plays the WAV file (a data file name, looked up by FindDataFile) and returns
// when it has all but finished playing: the little left lets the next sound
// follow without a gap, and EndSoundRun waits it out. Within a run each file
// is loaded once (LoadSoundFile): one that is missing or cannot be played
// sounds a short default tone instead, and one line naming the file and the
// reason goes to standard error. Without an output device one line says so
// and every call of the run returns at once, silently (see BeginSoundRun).
// Returns false, without playing, once playback has been stopped (see
// StopSoundWhen); true otherwise.
// A file of silence (standIn Silence) that cannot be played is silence too.
bool PlaySound(const std::string& fileName, SoundStandIn standIn = SoundStandIn::Beep);

// Plays samples in the output's format, as PlaySound plays a file's: queued
// behind what is queued, in the same run, with the same answer.
bool PlaySamples(const SoundSamples& samples);

// Starts a run of sounds that belong together (one conversion). The run may
// be played on another thread than the one that starts it, one thread at a
// time. A device that could not be opened, or failed during an earlier run,
// is tried again by the next sound.
void BeginSoundRun();

// Opens the output device now, as the next sound would (our PulseAudio
// client where SDL would use a server, else SDL's output). Throws
// platform::Error, one Polish line naming the server or device and the
// reason, when there is none; with PULSE_SERVER set, that server's failure
// is the reason, whatever SDL would fall back to. For the command line,
// which must fail before it prints or plays anything.
void OpenSoundOutput();

// Whether the lines of a failed device end with the hint that the next
// playback tries again: on by default, for the window; the command line,
// which plays once, turns it off.
void SetSoundRetryHint(bool on);

// Ends a run of sounds: returns once the last sample has been played (by the
// sound server, where it says so; elsewhere once SDL has handed it over and
// its buffer has had time to play), or at once after a stop.
void EndSoundRun();

// Lets what is still queued play out, then closes the output device. The next
// PlaySound opens it anew. Call it before the program ends.
void CloseSound();

// Installs a check that a playing sound asks every few milliseconds. Once it
// answers true the sound under way stops within milliseconds, what is queued
// is dropped, and PlaySound returns false at once from then on. An empty
// check never stops.
using SoundStopCheck = std::function<bool()>;
void StopSoundWhen(SoundStopCheck check);

// Stops the run under way, from any thread (a window closed while its sound
// plays): the sound stops within milliseconds, what is queued is dropped, and
// PlaySound returns false until the next BeginSoundRun.
void StopSoundRun();

// Whether sound failed in the last run begun (no device, or one that
// stopped playing), so that a window can show it; the line on standard
// error has said why.
bool SoundRunFailed();

// How long the output waits before it lets go of the device.
struct SoundTimings {
    // A paused device is closed after this long without sound.
    std::chrono::milliseconds IdleClose{10'000};
    // A device whose queue has not shrunk for this long has stopped playing.
    std::chrono::milliseconds Stall{2'000};
};

// Replaces the timings (tests shorten them) and returns the ones replaced.
SoundTimings SetSoundTimings(const SoundTimings& timings);

// How a sound server lists the program and its sound (pactl, the desktop's
// volume control): the program's name and the name of its stream. An empty
// application name leaves it to the server, which names the program after
// its executable.
struct SoundNames {
    std::string Application;
    std::string Stream = "Sound";
};

// Names the program's sound; a device opened from then on carries the names.
// Call it at start-up, with the name the program gives itself.
void SetSoundNames(const SoundNames& names);

// Where the sounds go. By default the output device; tests install a sink
// that records the file names instead, an empty name for PlaySamples.
using SoundSink = std::function<void(const std::string& fileName)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// output device.
SoundSink SetSoundSink(SoundSink sink);

} // namespace platform
