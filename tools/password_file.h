#pragma once

// The password's file and standard input as each platform opens and reads them
// (password_file_posix.cpp, password_file_windows.cpp). Every message names the source as given
// (source: "the password file"), never the path, which may be the password itself.

#include "base/file_descriptor.h"

#include <cstddef>
#include <string>

namespace enamedb {

// Opens path for reading without waiting on it, and refuses what is not a regular file (a FIFO,
// a device, a folder). Throws PasswordSourceError.
base::FileDescriptor openPasswordFile(const std::string& path, const std::string& source);

// Up to size bytes from fd into data: how many, 0 at its end. Throws PasswordSourceError.
std::size_t readSome(int fd, char* data, std::size_t size, const std::string& source);

// Standard input's descriptor.
inline constexpr int kStandardInput = 0;

} // namespace enamedb
