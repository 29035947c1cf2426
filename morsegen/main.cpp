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

    TForm1 form;
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish.
    platform::CloseSound();
    return result;
}
