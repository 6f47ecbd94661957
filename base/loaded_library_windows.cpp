#include "base/loaded_library.h"

#include <string>
#include <windows.h>

namespace base {

namespace {

std::wstring wide(const char* utf8) {
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, text.data(), length);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

} // namespace

std::optional<LoadedLibrary> LoadedLibrary::load(const char* file) {
    const std::wstring name = wide(file);
    if (name.empty())
        return std::nullopt;
    // The program's folder and the system's only: the current folder, where anyone may have put
    // a DLL by that name (a download folder), is not searched.
    HMODULE module = ::LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module)
        return std::nullopt;
    return LoadedLibrary(module);
}

void* LoadedLibrary::function(const char* name) const {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

} // namespace base
