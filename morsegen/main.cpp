// morsegen: encodes a typed text into Morse code and plays it; given a text
// on its command line, encodes that, prints, writes or plays it, and ends.
#include "morse.h"

#include "Application.h"
#include "CommandLine.h"
#include "DataFolders.h"
#include "ErrorHandler.h"
#include "Errors.h"
#include "MorseCommand.h"
#include "MorseOptions.h"
#include "Shutdown.h"
#include "Sound.h"
#include "Translations.h"

#include <QCoreApplication>

#include <exception>
#include <iostream>
#include <variant>

namespace {

const platform::ProgramInfo Program{
    "morsegen",
    "Użycie: morsegen [--help | --version]\n"
    "       morsegen [--alphabet=itu|full]\n"
    "       morsegen [OPCJE] TEKST…\n"
    "       morsegen [OPCJE] -\n"
    "\n"
    "Generator kodu Morse'a: zamienia wpisany tekst na międzynarodowy kod\n"
    "Morse'a, pokazuje go i może go zagrać. Bez tekstu otwiera okno; z tekstem\n"
    "(słowa łączone jedną spacją, albo \u201E-\u201D: tekst UTF-8 ze standardowego\n"
    "wejścia) wypisuje jego kod i kończy działanie.\n"
    "\n"
    "Opcje:\n"
    "  --help            wypisuje ten opis i kończy działanie\n"
    "  --version         wypisuje wersję programu i kończy działanie\n"
    "  --alphabet=itu    cyfry i litery A-Z (domyślnie, jak w oknie)\n"
    "  --alphabet=full   także znaki . , : ? ' - / ( ) \" = + @, sygnały <AR> <SK>\n"
    "                    <BT> <KN> <AS> <VE> <HH> i polskie litery; działa też z oknem\n"
    "  --slash           oddziela znaki ukośnikiem zamiast spacji\n"
    "  --wav=PLIK        zapisuje dźwięk do pliku WAV (48 kHz, 16 bitów, mono)\n"
    "                    zamiast wypisywać kod; --wav=- na standardowe wyjście\n"
    "  --play            odtwarza dźwięk tak jak okno i wypisuje kod\n"
    "  --wpm=N           z --wav lub --play: tony tworzone przez program, N słów\n"
    "                    na minutę (5-60), odstępy ITU; bez tej opcji brzmią\n"
    "                    pliki dźwięków okna\n"
    "  --tone=HZ         z --wpm: wysokość tonu w hercach (300-1500, domyślnie 700)\n"
    "  --farnsworth=M    z --wpm=N: znaki w tempie N, odstępy wydłużone do\n"
    "                    tempa M słów na minutę (M < N)\n"
    "  --                kończy opcje: dalej jest tylko tekst\n"
    "\n"
    "Kod wyjścia: 0 po sukcesie, 1 gdy zapis lub odczyt się nie powiódł,\n"
    "2 przy błędnych argumentach. Pliki dźwięków opisuje strona podręcznika:\n"
    "man 6 morsegen\n",
};

// A sound server lists the program's sound under the application's name,
// once that is set.
void NameSound() { platform::SetSoundNames({QCoreApplication::applicationName().toStdString(), "Morse"}); }

int RunCommand(int argc, char** argv, const morse::MorseOptions& options)
{
    // No display: a core application, for the data folders beside the program.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("morsegen");
    platform::UseStandardDataFolders("morsegen");
    NameSound();
    // SIGTERM and SIGINT cut --play short, as in the window, so that the
    // program ends in order, with the device closed.
    if (options.Play) {
        try {
            platform::QuitOnTerminationSignals(application);
        } catch (const platform::Error& error) {
            std::cerr << "morsegen: " << error.what() << '\n';
        }
        platform::StopSoundWhen(platform::TerminationRequested);
    }
    return morse::RunMorseCommand(options, std::cin, std::cout, std::cerr);
}

int RunWindow(char** argv, const morse::MorseOptions& options)
{
    // Qt gets its own options alone; ours have been read.
    std::vector<char*> qtArguments{argv[0]};
    for (const std::string& argument : options.ToolkitArguments)
        qtArguments.push_back(const_cast<char*>(argument.c_str()));
    qtArguments.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size()) - 1;
    char** qtArgv = qtArguments.data();

    platform::TApplication application(qtArgc, qtArgv);
    // What is left once Qt has taken its own options.
    platform::ReportIgnoredArguments(qtArgc, qtArgv, Program, std::cerr);
    QApplication::setApplicationName("morsegen");
    // Ties the window to the launcher entry, whose icon the desktop shows.
    QGuiApplication::setDesktopFileName("org.example.morsegen");
    platform::InstallPolishTranslations(application);
    // Data files not in the working directory are looked for in the user's
    // and the installed data folders.
    platform::UseStandardDataFolders("morsegen");
    NameSound();
    platform::Guarded([&] { platform::QuitOnTerminationSignals(application); });
    // A termination signal cuts the sound short so that the program can act
    // on it at once, whatever the sound device is waiting for.
    platform::StopSoundWhen(platform::TerminationRequested);

    morsegen::TForm1 form;
    form.SetAlphabet(options.CodeAlphabet);
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish (after a
    // termination signal it has been dropped already).
    platform::CloseSound();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Answered before the application exists: no display is needed.
        if (const auto status = platform::AnswerInfoOptions(argc, argv, Program, std::cout))
            return *status;
        const auto parsed = morse::ParseMorseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (const auto* error = std::get_if<morse::UsageError>(&parsed)) {
            std::cerr << "morsegen: " << error->Message << " (spróbuj --help)\n" << std::flush;
            return 2;
        }
        const auto& options = std::get<morse::MorseOptions>(parsed);
        return options.Encode ? RunCommand(argc, argv, options) : RunWindow(argv, options);
    } catch (const std::exception& error) {
        // What no part of the program answered ends it with one line, not an abort.
        std::cerr << "morsegen: " << error.what() << '\n';
        return 1;
    }
}
