#include "tools/password_file.h"

// On Windows by the path's wide characters. A device name (CON, which would wait on the
// console; NUL; COM1 ...) is refused before it is opened, and what opens must be a file on disk.

#include "base/windows_device_name.h"
#include "tools/password_source.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <windows.h>

namespace enamedb {

base::FileDescriptor openPasswordFile(const std::string& path, const std::string& source) {
    if (base::namesWindowsDevice(path))
        throw PasswordSourceError("cannot read " + source + ": it is not a regular file");
    const std::filesystem::path wide(std::u8string(path.begin(), path.end()));
    base::FileDescriptor file(::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (!file.isOpen())
        throw PasswordSourceError("cannot read " + source + ": it cannot be opened (" +
                                  std::strerror(errno) + ")");
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.get()));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        throw PasswordSourceError("cannot read " + source + ": it is not a regular file");
    return file;
}

std::size_t readSome(int fd, char* data, std::size_t size, const std::string& source) {
    const int n = ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (n < 0)
        throw PasswordSourceError("cannot read " + source + ": " + std::strerror(errno));
    return static_cast<std::size_t>(n);
}

} // namespace enamedb
