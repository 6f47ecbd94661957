#include "tools/input_file.h"

#include <fcntl.h>
#include <io.h>

namespace enamedb {

base::FileDescriptor openInputFile(const std::filesystem::path& path) {
    return base::FileDescriptor(::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
}

} // namespace enamedb
