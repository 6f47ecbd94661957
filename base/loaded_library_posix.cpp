#include "base/loaded_library.h"

#include <dlfcn.h>

namespace base {

std::optional<LoadedLibrary> LoadedLibrary::load(const char* file) {
    // dlopen takes an empty name for the program itself, which is no library of that name.
    if (file[0] == '\0')
        return std::nullopt;
    // Every function bound now, so that a library missing one fails here, not at its first call;
    // its symbols kept from those of libraries loaded later.
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    return LoadedLibrary(handle);
}

void* LoadedLibrary::function(const char* name) const {
    return ::dlsym(handle_, name);
}

} // namespace base
