#include "data_access/database_file.h"

// The database file on Windows, by its wide-character path: a device name (NUL, CON, COM1 ...),
// a pipe or a folder is no database, refused before anything could wait on it; parts are read
// at offsets through the one handle, side by side where the file is large.

#include "base/windows_device_name.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace ename::data_access {

namespace {

[[noreturn]] void fail(DatabaseFileProblem problem) {
    throw DatabaseFileError(problem);
}

DatabaseFileProblem openProblem(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return DatabaseFileProblem::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
        return DatabaseFileProblem::InvalidPath;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return DatabaseFileProblem::NoAccess;
    default:
        return DatabaseFileProblem::Unreadable;
    }
}

HANDLE handleOf(const base::FileDescriptor& file) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(file.get()));
}

} // namespace

std::uint64_t DatabaseFile::openRegularFile(const QString& path) {
    const std::wstring name = path.toStdWString();
    if (name.empty() || name.find(L'\0') != std::wstring::npos)
        fail(DatabaseFileProblem::NotFound);
    if (base::namesWindowsDevice(path.toStdString()))
        fail(DatabaseFileProblem::NotADatabase);
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS, so it fails here as access denied.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        fail(DatabaseFileProblem::NotADatabase);
    HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail(openProblem(::GetLastError()));
    // The C runtime's descriptor over the handle, which it then owns.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        fail(DatabaseFileProblem::Unreadable);
    }
    file_ = base::FileDescriptor(fd);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        fail(DatabaseFileProblem::NotADatabase);
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(handle, &size))
        fail(DatabaseFileProblem::Unreadable);
    if (size.QuadPart < 0)
        fail(DatabaseFileProblem::NotADatabase);
    return static_cast<std::uint64_t>(size.QuadPart);
}

// A file that ends early was changed under us.
void DatabaseFile::readAt(std::span<std::uint8_t> into, std::uint64_t offset) const {
    constexpr std::size_t kMaxRead = std::size_t{1} << 30;
    while (!into.empty()) {
        // The offset given with each read, which a read of another thread does not move.
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!::ReadFile(handleOf(file_), into.data(),
                        static_cast<DWORD>(std::min(into.size(), kMaxRead)), &got, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                fail(DatabaseFileProblem::NotADatabase);
            fail(DatabaseFileProblem::Unreadable);
        }
        if (got == 0)
            fail(DatabaseFileProblem::NotADatabase);
        into = into.subspan(got);
        offset += got;
    }
}

} // namespace ename::data_access
