// morsegen: encodes a typed text into Morse code and plays it.
#include "morse.h"

#include "DataFolders.h"
#include "ErrorHandler.h"
#include "Shutdown.h"
#include "Sound.h"
#include "Translations.h"

int main(int argc, char** argv)
{
    platform::TApplication application(argc, argv);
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

    TForm1 form;
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish (after a
    // termination signal it has been dropped already).
    platform::CloseSound();
    return result;
}
