#include "base/file_descriptor.h"

#include <unistd.h>

namespace base {

int closeDescriptor(int fd) {
    return ::close(fd);
}

} // namespace base
