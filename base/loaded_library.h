#pragma once

// A shared library loaded at run time rather than linked, so that a machine without it gets the
// program's own message instead of the loader's, which a desktop user never sees. Once loaded it
// stays loaded until the process ends: what it handed out (functions, and memory and state of its
// own) stays valid for as long as anyone holds it. Each platform's loader is in a file of its own
// (loaded_library_posix.cpp, loaded_library_windows.cpp).

#include <optional>

namespace base {

class LoadedLibrary {
public:
    // The library by the platform's name for it (libmdb.so.3, libmdb-3.dll), found where the
    // platform looks for a program's libraries: on Windows the program's own folder and the
    // system's, never the current folder. nullopt when it cannot be loaded.
    static std::optional<LoadedLibrary> load(const char* file);

    // The address of the function name, nullptr where the library has none by that name.
    void* function(const char* name) const;

private:
    explicit LoadedLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

} // namespace base
