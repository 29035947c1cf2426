// Opens a library, has it keep some memory and closes it again: from a
// shared library, as EGL opens and closes its driver, so the dlclose called
// is whichever the dynamic linker binds for a library.

#include "keep_loaded_loader.h"

#include <dlfcn.h>

bool OpenKeepAndClose(const char* path, std::size_t bytes)
{
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return false;
    using KeepFunction = bool (*)(std::size_t);
    auto* keep = reinterpret_cast<KeepFunction>(dlsym(module, "Keep"));
    const bool kept = keep != nullptr && keep(bytes);
    return dlclose(module) == 0 && kept;
}
