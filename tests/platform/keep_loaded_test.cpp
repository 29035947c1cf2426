// In the sanitizer build a library closed with dlclose stays loaded to the
// leak check at exit (platform/KeepLibrariesLoaded.cpp). The module keeps
// 128 bytes that only its global points to, and a shared library closes it.
// Were it unloaded, the check below would fail, and LeakSanitizer would
// report the 128 bytes as a direct leak from "<unknown module>" at exit.

#include "keep_loaded_loader.h"

#include <cstdio>
#include <dlfcn.h>

int main()
{
    if (!OpenKeepAndClose(KEEP_LOADED_MODULE, 128)) {
        std::fprintf(stderr, "could not open, use and close %s: %s\n", KEEP_LOADED_MODULE, dlerror());
        return 1;
    }
    // RTLD_NOLOAD finds a library only while it is loaded.
    if (dlopen(KEEP_LOADED_MODULE, RTLD_NOW | RTLD_NOLOAD) == nullptr) {
        std::fprintf(stderr, "dlclose unloaded %s before the leak check\n", KEEP_LOADED_MODULE);
        return 1;
    }
    return 0;
}
