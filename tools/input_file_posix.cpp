#include "tools/input_file.h"

#include <fcntl.h>

namespace enamedb {

base::FileDescriptor openInputFile(const std::filesystem::path& path) {
    return base::FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
}

} // namespace enamedb
