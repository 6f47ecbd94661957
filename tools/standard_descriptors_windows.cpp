#include "tools/standard_descriptors.h"

// On Windows the C runtime's descriptors, and NUL for /dev/null. A program started without a
// standard stream has no handle behind its descriptor, which _get_osfhandle tells.

#include <fcntl.h>
#include <initializer_list>
#include <io.h>

namespace enamedb {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

bool isOpen(int fd) {
    return ::_get_osfhandle(fd) != -1;
}

} // namespace

void takeClosedStandardDescriptors() {
    for (const int fd : {0, 1, 2}) {
        if (isOpen(fd))
            continue;
        const int taken = ::_open("NUL", (fd == kStandardInput ? _O_WRONLY : _O_RDONLY) |
                                             _O_BINARY | _O_NOINHERIT);
        if (taken >= 0 && taken != fd) {
            ::_dup2(taken, fd);
            ::_close(taken);
        }
    }
}

int takeStandardOutput() {
    const int own = ::_dup(kStandardOutput);
    if (own < 0)
        return kStandardOutput;
    const int nowhere = ::_open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (nowhere >= 0) {
        ::_dup2(nowhere, kStandardOutput);
        ::_close(nowhere);
    }
    return own;
}

} // namespace enamedb
