// morsegen: encodes a typed text into Morse code and plays it.
#include "morse.h"

#include "Application.h"
#include "CommandLine.h"
#include "DataFolders.h"
#include "ErrorHandler.h"
#include "Random.h"
#include "Shutdown.h"
#include "Sound.h"
#include "Translations.h"

#include <iostream>

namespace {

const platform::ProgramInfo Program{
    "morsegen",
    "Użycie: morsegen [--help | --version]\n"
    "\n"
    "Generator kodu Morse'a: zamienia wpisany tekst na międzynarodowy kod\n"
    "Morse'a, pokazuje go i może go zagrać.\n"
    "\n"
    "Opcje:\n"
    "  --help     wypisuje ten opis i kończy działanie\n"
    "  --version  wypisuje wersję programu i kończy działanie\n"
    "\n"
    "Inne argumenty są pomijane. Pliki dźwięków opisuje strona podręcznika:\n"
    "man 6 morsegen\n",
};

} // namespace

int main(int argc, char** argv)
{
    // Answered before the application exists: no display is needed.
    if (const auto status = platform::AnswerInfoOptions(argc, argv, Program, std::cout))
        return *status;
    // The program's one generator is seeded once, at start-up, as lifegame's is.
    platform::Randomize();
    platform::TApplication application(argc, argv);
    // What is left once Qt has taken its own options.
    platform::ReportIgnoredArguments(argc, argv, Program, std::cerr);
    QApplication::setApplicationName("morsegen");
    // Ties the window to the launcher entry, whose icon the desktop shows.
    QGuiApplication::setDesktopFileName("org.example.morsegen");
    platform::InstallPolishTranslations(application);
    // Data files not in the working directory are looked for in the user's
    // and the installed data folders.
    platform::UseStandardDataFolders("morsegen");
    platform::Guarded([&] { platform::QuitOnTerminationSignals(application); });
    // The window is blocked while a sound plays; a termination signal cuts
    // the sound short so that the program can act on it at once.
    platform::StopSoundWhen(platform::TerminationRequested);

    morsegen::TForm1 form;
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish (after a
    // termination signal it has been dropped already).
    platform::CloseSound();
    return result;
}
