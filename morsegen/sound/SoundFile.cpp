/*
 * Funnels a failed decode and a thrown Error into one problem text, reports it on standard error
 * and returns substitute samples, so neither reaches the caller as a failure.
 */
#include "SoundFile.h"

#include "DataPath.h"
#include "Errors.h"
#include "SoundReport.h"
#include "WavDecoder.h"

namespace platform {

SoundSamples LoadSoundFile(const std::string& fileName, SoundStandIn standIn)
{
    // Filled on both failing paths; a successful decode returns before it is used.
    std::string problem;
    try {
        const std::string path = FindDataFile(fileName);
        SoundSamples samples;
        std::string reason;
        if (DecodeWav(ReadWavFile(path), samples, reason))
            return samples;
        problem = "Nie można odtworzyć pliku \u201E" + path + "\u201D: " + reason + ".";
    } catch (const Error& error) {
        // The path is out of scope here, so the Error's text has to name the file itself.
        problem = error.what();
    }
    if (standIn == SoundStandIn::Silence) {
        ReportSoundLine(problem + " Zamiast niego brzmi cisza.");
        return StandInSilence();
    }
    ReportSoundLine(problem + " Zamiast niego brzmi dźwięk domyślny.");
    return DefaultTone();
}

} // namespace platform
