#include "Errors.h"

#include "DataPath.h"

#include <cerrno>
#include <string>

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
    // Every errno a file can meet has its own words; the C library's text
    // would be English whatever the language of the desktop.
    switch (errnum) {
    case ENOENT: return "Nie ma takiego pliku ani katalogu";
    case EACCES: return "Brak dostępu";
    case EPERM: return "Operacja niedozwolona";
    case EISDIR: return "To jest katalog, a nie plik";
    case ENOTDIR: return "Część ścieżki nie jest katalogiem";
    case ENAMETOOLONG: return "Nazwa pliku jest za długa";
    case ELOOP: return "Zbyt wiele dowiązań symbolicznych";
    case EMFILE: return "Program otworzył zbyt wiele plików";
    case ENFILE: return "W systemie otwarto zbyt wiele plików";
    case ENOMEM: return "Brak pamięci";
    case EFBIG: return "Plik jest za duży";
    case EIO: return "Błąd wejścia/wyjścia";
    case ENOSPC: return "Brak miejsca na dysku";
    case EDQUOT: return "Przekroczono przydział miejsca na dysku";
    case EROFS: return "System plików jest tylko do odczytu";
    case EXDEV: return "Nie można przenieść pliku na inny system plików";
    case EMLINK: return "Zbyt wiele dowiązań do pliku";
    case ETXTBSY: return "Plik jest używany przez uruchomiony program";
    case EBUSY: return "Plik lub urządzenie jest zajęte";
    case EEXIST: return "Plik już istnieje";
    case ENOTEMPTY: return "Katalog nie jest pusty";
    case EINVAL: return "Nieprawidłowy argument";
    case EINTR: return "Przerwano wywołanie systemowe";
    case EAGAIN: return "Zasób chwilowo niedostępny";
    case EBADF: return "Nieprawidłowy deskryptor pliku";
    case EFAULT: return "Nieprawidłowy adres";
    case ENXIO: return "Nie ma takiego urządzenia ani adresu";
    case ENODEV: return "Nie ma takiego urządzenia";
    case ESPIPE: return "Nie można przesuwać się po tym pliku";
    case EPIPE: return "Przerwany potok";
    case ENOSYS: return "Funkcja nie jest obsługiwana";
    case EOPNOTSUPP: return "Operacja nie jest obsługiwana"; // ENOTSUP on Linux too
    case ESTALE: return "Nieaktualny uchwyt pliku w sieci";
    case ENOLCK: return "Brak wolnych blokad";
    case EOVERFLOW: return "Wartość za duża dla typu danych";
    case ETIMEDOUT: return "Przekroczono czas oczekiwania";
    case ECONNRESET: return "Połączenie zerwane przez drugą stronę";
    case ENOTCONN: return "Brak połączenia";
    case EHOSTDOWN:
    case EHOSTUNREACH: return "Komputer jest nieosiągalny";
    case ENETDOWN:
    case ENETUNREACH: return "Sieć jest nieosiągalna";
    case EUCLEAN: return "System plików wymaga naprawy";
    case ENOMEDIUM: return "Brak nośnika";
    case EMEDIUMTYPE: return "Zły rodzaj nośnika";
    case EKEYEXPIRED:
    case ENOKEY:
    case EKEYREVOKED:
    case EKEYREJECTED: return "Brak klucza do zaszyfrowanego katalogu";
    case ENODATA: return "Brak danych";
    case EILSEQ: return "Niedozwolony znak w nazwie";
    case ECANCELED: return "Operację anulowano";
    case EREMOTEIO: return "Błąd wejścia/wyjścia zdalnego urządzenia";
    default: return "Błąd systemu nr " + std::to_string(errnum);
    }
}

} // namespace platform
