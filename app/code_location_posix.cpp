#include "app/code_location.h"

#include "app/program_file.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace ename::app {

CodeLocation locateCode(const void* code) {
    CodeLocation location;
    Dl_info info{};
    if (::dladdr(code, &info) != 0) {
        if (info.dli_fname)
            location.moduleFileName = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        location.offset = reinterpret_cast<std::uintptr_t>(code) -
                          reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    if (location.moduleFileName.isEmpty())
        location.moduleFileName = programFileName();
    return location;
}

} // namespace ename::app
