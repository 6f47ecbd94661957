#pragma once

// An input file opened for reading by its path, as the platform opens one: on POSIX never
// becoming the controlling terminal and closed on exec; on Windows through the wide-character
// path, in binary mode and not inherited. A closed descriptor (errno set) when it cannot be opened.

#include "base/file_descriptor.h"

#include <filesystem>

namespace enamedb {

base::FileDescriptor openInputFile(const std::filesystem::path& path);

} // namespace enamedb
