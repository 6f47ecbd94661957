#include "base/file_descriptor.h"

#include <io.h>

namespace base {

// The C runtime's descriptors, which _wopen gives for a wide-character path.
int closeDescriptor(int fd) {
    return ::_close(fd);
}

} // namespace base
