// Start-up of lifegame: the application, its four windows, the message loop.

#include "Application.h"
#include "CommandLine.h"
#include "DataFolders.h"
#include "ErrorHandler.h"
#include "Forms.h"
#include "Random.h"
#include "Shutdown.h"
#include "Translations.h"
#include "Unit1.h"

#include <QtGlobal>
#include <iostream>

namespace {

const platform::ProgramInfo Program{
    "lifegame",
    "Użycie: lifegame [--help | --version]\n"
    "\n"
    "Gra w „Życie”: symulator automatu komórkowego z rodziny Life na planszy\n"
    "64 × 64, której żywe komórki mają jeden z czterech kolorów.\n"
    "\n"
    "Opcje:\n"
    "  --help     wypisuje ten opis i kończy działanie\n"
    "  --version  wypisuje wersję programu i kończy działanie\n"
    "\n"
    "Inne argumenty są pomijane. Pliki danych i ich formaty opisuje\n"
    "strona podręcznika: man 6 lifegame\n",
};

} // namespace

int main(int argc, char* argv[])
{
    // Answered before the application exists: no display is needed.
    if (const auto status = platform::AnswerInfoOptions(argc, argv, Program, std::cout))
        return *status;
    // The colours of the cells the user brings to life differ from run to run.
    platform::Randomize();
    // The board and the counters are redrawn up to 50 times a second, each
    // time in the same few places. Through X11's shared memory, Qt asks the
    // X server for a reply before it paints over pixels the server may still
    // be reading, so every step would wait for a round trip; sent through the
    // connection, a step's pixels cost one write. A user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    platform::TApplication application(argc, argv);
    // What is left once Qt has taken its own options.
    platform::ReportIgnoredArguments(argc, argv, Program, std::cerr);
    lifegame::NameApplication();
    platform::InstallPolishTranslations(application);
    // Data files not in the working directory are looked for in the user's
    // and the installed data folders.
    platform::UseStandardDataFolders("lifegame");
    platform::Guarded([&] { platform::QuitOnTerminationSignals(application); });
    // Closing the main window ends the program, even while the modeless
    // shape tool is still open.
    application.setQuitOnLastWindowClosed(false);

    lifegame::CreateForms();
    QObject::connect(lifegame::Form1, &lifegame::TForm1::Closed, &application, &QApplication::quit);
    lifegame::Form1->show();
    const int result = application.exec();
    lifegame::DestroyForms();
    return result;
}
