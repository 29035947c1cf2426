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
#include "Version.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

// The name the program was started by, for --help and the messages: the
// build tree's morsegen, the package's morsegen-pl.
std::string ProgramName(const char* argv0)
{
    const std::string path = argv0 != nullptr && *argv0 != '\0' ? argv0 : "morsegen";
    return path.substr(path.rfind('/') + 1);
}

std::string Usage(const std::string& name)
{
    return "Użycie: " + name + " [-h | -V]\n" + "       " + name + " [--alphabet=itu|full]\n" + "       " + name +
           " [OPCJE] TEKST…\n" + "       " + name + " [OPCJE] - | -f PLIK\n" + "       " + name +
           " --decode [-q] [--strict] KOD… | - | -f PLIK | PLIK_DŹWIĘKU\n" +
           "\n"
           "Generator kodu Morse'a: zamienia wpisany tekst na międzynarodowy kod\n"
           "Morse'a, pokazuje go i może go zagrać. Bez tekstu otwiera okno; z tekstem\n"
           "(słowa łączone jedną spacją, \u201E-\u201D: tekst UTF-8 ze standardowego wejścia,\n"
           "albo -f PLIK) wypisuje kod każdego wiersza, gdy tylko wiersz nadejdzie,\n"
           "i kończy działanie po końcu tekstu.\n"
           "\n"
           "Opcje:\n"
           "  -h, --help          wypisuje ten opis i kończy działanie\n"
           "  -V, --version       wypisuje wersję programu i kończy działanie\n"
           "  -f, --file=PLIK     czyta tekst z pliku\n"
           "      --alphabet=full cyfry, litery A-Z, É i polskie litery, znaki\n"
           "                      . , : ? ' - / ( ) \" = + @ × ! & ; $ _ i sygnały\n"
           "                      w nawiasach ostrych, np. <AR> <SK> <KN> <CT> <SN>\n"
           "                      (domyślnie w wierszu poleceń)\n"
           "      --alphabet=itu  tylko cyfry i litery A-Z (domyślnie w oknie)\n"
           "  -s, --slash         oddziela znaki ukośnikiem zamiast spacji\n"
           "  -o, --out=PLIK      zapisuje dźwięk do pliku zamiast wypisywać kod;\n"
           "                      format według rozszerzenia (.wav .flac .ogg .opus,\n"
           "                      .mp3 gdy libsndfile zapisuje MP3; bez rozszerzenia\n"
           "                      WAV); \u201E-\u201D: WAV na standardowe wyjście; --wav to\n"
           "                      to samo\n"
           "      --format=F      z --out: wav, flac, ogg, opus albo mp3\n"
           "  -p, --play          odtwarza dźwięk tak jak okno i wypisuje kod\n"
           "  -w, --wpm=N         z --out lub --play: tony tworzone przez program, N słów\n"
           "                      na minutę (5-100), odstępy ITU; bez tej opcji brzmią\n"
           "                      pliki dźwięków okna\n"
           "  -t, --tone=HZ       z --wpm: wysokość tonu w hercach (300-1500, domyślnie\n"
           "                      700)\n"
           "      --farnsworth=M  z --wpm=N: znaki w tempie N, odstępy wydłużone do\n"
           "                      tempa M słów na minutę (M < N)\n"
           "  -d, --decode        zamienia kod Morse'a (. i -, znaki oddzielone spacją\n"
           "                      lub /, słowa dwiema spacjami, \u201E / \u201D lub |) albo plik\n"
           "                      dźwięku z kodem z powrotem na tekst\n"
           "  -q, --quiet         nie ostrzega o znakach bez kodu (i nieznanych kodach)\n"
           "      --strict        kończy się kodem 1, gdy któryś znak nie miał kodu\n"
           "                      (lub kod był nieznany); reszta i tak jest wysłana\n"
           "  --                  kończy opcje: dalej jest tylko tekst\n"
           "Wartość opcji można podać po \u201E=\u201D albo jako następny argument.\n"
           "Znak bez kodu jest pomijany, z jednym ostrzeżeniem (wiersz i kolumna)\n"
           "na standardowym wyjściu błędów przy pierwszym wystąpieniu.\n"
           "\n"
           "Kod wyjścia: 0 po sukcesie; 1 gdy odczyt lub zapis się nie powiódł, nie ma\n"
           "urządzenia dźwięku albo (z --strict) znak nie miał kodu; 2 przy błędnych\n"
           "argumentach; 130 po Ctrl+C (SIGINT), 143 po SIGTERM.\n"
           "\n"
           "Przykłady:\n"
           "  " +
           name +
           " SOS\n"
           "  tail -f dziennik.txt | " +
           name +
           " --play --wpm 25 -\n"
           "  " +
           name +
           " -o cq.ogg -w 20 --farnsworth=10 CQ CQ\n"
           "  echo '... --- ...' | " +
           name +
           " --decode -\n"
           "\n"
           "Więcej w podręczniku: man 6 " +
           name + "\n";
}

// A sound server lists the program's sound under the application's name,
// once that is set.
void NameSound() { platform::SetSoundNames({QCoreApplication::applicationName().toStdString(), "Morse"}); }

int RunCommand(int argc, char** argv, const morse::MorseOptions& options, const std::string& name)
{
    // No display: a core application, for the data folders beside the program.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("morsegen");
    platform::UseStandardDataFolders("morsegen");
    NameSound();
    return morse::RunMorseCommand(options, name);
}

int RunWindow(char** argv, const morse::MorseOptions& options, const std::string& name)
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
    const std::string usage = Usage(name);
    platform::ReportIgnoredArguments(qtArgc, qtArgv, {name.c_str(), usage.c_str()}, std::cerr);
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
    form.SetAlphabet(options.CodeAlphabet.value_or(morse::Alphabet::Itu));
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish (after a
    // termination signal it has been dropped already).
    platform::CloseSound();
    return result;
}

// A standard stream that is closed would be taken by the next file opened,
// and the code written into it: each such descriptor is held by /dev/null
// opened the other way, so that reading or writing it fails with EBADF and
// says so.
void HoldClosedStandardStreams()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
    try {
        HoldClosedStandardStreams();
        const auto parsed = morse::ParseMorseOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
        if (const auto* error = std::get_if<morse::UsageError>(&parsed)) {
            std::cerr << name << ": " << error->Message << " (spróbuj --help)\n" << std::flush;
            return 2;
        }
        const auto& options = std::get<morse::MorseOptions>(parsed);
        // Answered before the application exists: no display is needed.
        if (options.Help || options.Version) {
            if (options.Help)
                std::cout << Usage(name);
            else
                std::cout << "morsegen " << platform::ProgramVersion << '\n';
            std::cout << std::flush;
            return std::cout ? 0 : 1;
        }
        return options.Encode ? RunCommand(argc, argv, options, name) : RunWindow(argv, options, name);
    } catch (const std::exception& error) {
        // What no part of the program answered ends it with one line, not an abort.
        std::cerr << name << ": " << error.what() << '\n';
        return 1;
    }
}
