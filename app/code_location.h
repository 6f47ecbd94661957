#pragma once

// Where a piece of the program's code lies, as the start-up failure box names it: the file of
// the module that holds it and its offset there, the program's own file name when the system
// cannot say. The platform's (code_location_posix.cpp: dladdr; code_location_windows.cpp: the
// module that holds the address).

#include <QString>
#include <cstdint>

namespace ename::app {

struct CodeLocation {
    QString moduleFileName;
    std::uintptr_t offset = 0;
};

CodeLocation locateCode(const void* code);

} // namespace ename::app
