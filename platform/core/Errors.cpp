#include "Errors.h"

#include "DataPath.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string Quoted(const std::string& text) { return "\u201E" + text + "\u201D"; }

// The sentence that lists the other places a file was looked for in.
std::string PlacesTried(const std::vector<std::string>& places)
{
    if (places.empty())
        return {};
    std::string text = " Nie ma go też w:";
    for (std::size_t i = 0; i < places.size(); ++i)
        text += (i == 0 ? " " : ", ") + Quoted(places[i]);
    return text + ".";
}

} // namespace

FileOpenError::FileOpenError(const std::string& fileName, int errnum, const std::vector<std::string>& alsoTried)
    : Error("Nie można otworzyć pliku " + Quoted(AbsolutePath(fileName)) + ". " + SystemReason(errnum) + "." +
            PlacesTried(alsoTried))
{
}

InOutError::InOutError(const std::string& fileName, const std::string& reason)
    : Error("Błąd odczytu pliku " + Quoted(AbsolutePath(fileName)) + ": " + reason + ".")
{
}

std::string SystemReason(int errnum)
{
    switch (errnum) {
    case ENOENT: return "Nie ma takiego pliku ani katalogu";
    case EACCES:
    case EPERM: return "Brak dostępu";
    case EISDIR: return "To jest katalog, a nie plik";
    case ENOTDIR: return "Część ścieżki nie jest katalogiem";
    case ENAMETOOLONG: return "Nazwa pliku jest za długa";
    case ELOOP: return "Zbyt wiele dowiązań symbolicznych";
    case EMFILE:
    case ENFILE: return "Otwarto zbyt wiele plików";
    case ENOMEM: return "Brak pamięci";
    case EFBIG: return "Plik jest za duży";
    case EIO: return "Błąd wejścia/wyjścia";
    case ENOSPC: return "Brak miejsca na dysku";
    case EROFS: return "System plików jest tylko do odczytu";
    default: return std::string("Błąd systemu: ") + std::strerror(errnum);
    }
}

} // namespace platform
