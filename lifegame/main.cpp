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

#include <QFile>
#include <QTimer>
#include <QtGlobal>
#include <iostream>

namespace {

const platform::ProgramInfo Program{
    "lifegame",
    "Użycie: lifegame [--help | --version] [PLIK]\n"
    "\n"
    "Gra w „Życie”: symulator automatu komórkowego z rodziny Life na planszy\n"
    "64 × 64, której żywe komórki mają jeden z czterech kolorów.\n"
    "\n"
    "PLIK, jeśli podany, otwiera się na planszy tak jak poleceniem „Otwórz\n"
    "planszę”: wzór RLE, .cells, Life 1.05 lub 1.06 albo macrocell, także\n"
    "skompresowany gzipem. Nazwę zaczynającą się od „-” poprzedza się „--”.\n"
    "\n"
    "Opcje:\n"
    "  --help     wypisuje ten opis i kończy działanie\n"
    "  --version  wypisuje wersję programu i kończy działanie\n"
    "\n"
    "Inne opcje są pomijane. Pliki danych i ich formaty opisuje\n"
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
    // What is left once Qt has taken its own options: the board file to
    // open, and arguments that are named and ignored.
    const platform::FileArgument arguments = platform::SortFileArgument(argc, argv);
    platform::ReportIgnoredArguments(arguments, Program, std::cerr);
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
    if (arguments.File) {
        // Named as the shell gave it, relative to the folder it was started in.
        const QString path = QFile::decodeName(arguments.File->c_str());
        // Opened once the window is up, so that an error shows over it.
        QTimer::singleShot(0, lifegame::Form1,
                           [path] { platform::Guarded([&] { lifegame::Form1->OpenBoardFile(path); }); });
    }
    const int result = application.exec();
    lifegame::DestroyForms();
    return result;
}
