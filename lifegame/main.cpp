// Start-up of lifegame: the application, its four windows, the message loop.

#include "ErrorHandler.h"
#include "Forms.h"
#include "Unit1.h"
#include "Shutdown.h"
#include "Translations.h"

int main(int argc, char* argv[])
{
    platform::TApplication application(argc, argv);
    NameApplication();
    platform::InstallPolishTranslations(application);
    platform::Guarded([&] { platform::QuitOnTerminationSignals(application); });
    // Closing the main window ends the program, even while the modeless
    // shape tool is still open.
    application.setQuitOnLastWindowClosed(false);

    CreateForms();
    QObject::connect(Form1, &TForm1::closed, &application, &QApplication::quit);
    Form1->show();
    const int result = application.exec();
    DestroyForms();
    return result;
}
