#include "data_access/database_file.h"

// The database file on POSIX: opened without blocking, so that a FIFO or a device cannot hold the
// caller, and read at offsets, so that parts can be read side by side through one descriptor.

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ename::data_access {

namespace {

[[noreturn]] void fail(DatabaseFileProblem problem) {
    throw DatabaseFileError(problem);
}

DatabaseFileProblem openProblem(int error) {
    switch (error) {
    case ENOENT:
        return DatabaseFileProblem::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DatabaseFileProblem::InvalidPath;
    case EACCES:
    case EPERM:
        return DatabaseFileProblem::NoAccess;
    case ENXIO: // a socket, or a device without its driver
    case ENODEV:
    case EISDIR:
        return DatabaseFileProblem::NotADatabase;
    default:
        return DatabaseFileProblem::Unreadable;
    }
}

bool folderOfMissingFileExists(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    struct stat status = {};
    return ::stat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::uint64_t DatabaseFile::openRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.contains('\0'))
        fail(DatabaseFileProblem::NotFound);
    file_ = base::FileDescriptor(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file_.get() < 0) {
        const int error = errno;
        if (error == ENOENT && !folderOfMissingFileExists(name))
            fail(DatabaseFileProblem::InvalidPath);
        fail(openProblem(error));
    }
    struct stat status = {};
    if (::fstat(file_.get(), &status) != 0)
        fail(DatabaseFileProblem::Unreadable);
    if (!S_ISREG(status.st_mode) || status.st_size < 0)
        fail(DatabaseFileProblem::NotADatabase);
    return static_cast<std::uint64_t>(status.st_size);
}

// A file that ends early was changed under us.
void DatabaseFile::readAt(std::span<std::uint8_t> into, std::uint64_t offset) const {
    while (!into.empty()) {
        const ssize_t got =
            ::pread(file_.get(), into.data(), into.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(DatabaseFileProblem::Unreadable);
        if (got == 0)
            fail(DatabaseFileProblem::NotADatabase);
        into = into.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
}

} // namespace ename::data_access
