#include "app/code_location.h"

#include "app/program_file.h"

#include <QFileInfo>
#include <vector>
#include <windows.h>

namespace ename::app {

CodeLocation locateCode(const void* code) {
    CodeLocation location;
    HMODULE module = nullptr;
    // The module is not pinned: the code that failed is still mapped while its failure is told.
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCWSTR>(code), &module) != 0) {
        std::vector<wchar_t> name(MAX_PATH);
        for (;;) {
            const DWORD length =
                ::GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
            if (length == 0)
                break;
            if (length < name.size()) {
                location.moduleFileName =
                    QFileInfo(QString::fromWCharArray(name.data(), static_cast<qsizetype>(length)))
                        .fileName();
                break;
            }
            if (name.size() >= 32768)
                break;
            name.resize(name.size() * 2);
        }
        // A module's handle is the address it was loaded at.
        location.offset =
            reinterpret_cast<std::uintptr_t>(code) - reinterpret_cast<std::uintptr_t>(module);
    }
    if (location.moduleFileName.isEmpty())
        location.moduleFileName = programFileName();
    return location;
}

} // namespace ename::app
