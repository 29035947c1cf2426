#pragma once
// The one line the sound output writes on standard error when something goes
// wrong with a file or a device.

#include <atomic>
#include <iostream>
#include <string>

namespace platform {

// Writes one whole line at once, so that lines from several sources never mix.
inline void ReportSoundLine(const std::string& line) { std::cerr << (line + '\n') << std::flush; }

// Whether a failure's line tells that the next playback tries the device
// again: true in the window, where a next playback comes; a one-shot
// command turns it off (SetSoundRetryHint).
inline std::atomic<bool>& RetryHintShown()
{
    static std::atomic<bool> shown = true;
    return shown;
}

// The hint, or nothing when it is off.
inline std::string RetryHint(const std::string& hint) { return RetryHintShown() ? hint : std::string(); }

// SDL's reason, English, as a Polish clause: the common ones translated,
// any other quoted after a Polish beginning, so that the line never ends in
// SDL's words.
std::string SdlReasonInPolish(const std::string& sdlWords);

// A PulseAudio error number in Polish.
std::string PulseReason(int error);

} // namespace platform
