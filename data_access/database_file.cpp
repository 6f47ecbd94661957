#include "database_file.h"

#include "file_descriptor.h"
#include "jet_format.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ename {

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

// Fills into from offset on; a file that ends early was changed under us.
void readExactly(int fd, std::span<std::uint8_t> into, std::uint64_t offset) {
    while (!into.empty()) {
        const ssize_t got = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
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

} // namespace

DatabaseFileError::DatabaseFileError(DatabaseFileProblem problem)
    : std::runtime_error("database file problem"), problem_(problem) {}

std::vector<std::uint8_t>
readDatabaseFile(const QString& path,
                 const std::function<void(std::span<const std::uint8_t>)>& acceptStart) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.contains('\0'))
        fail(DatabaseFileProblem::NotFound);
    const jet::FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT && !folderOfMissingFileExists(name))
            fail(DatabaseFileProblem::InvalidPath);
        fail(openProblem(error));
    }
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        fail(DatabaseFileProblem::Unreadable);
    if (!S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > jet::kMaxFileSize)
        fail(DatabaseFileProblem::NotADatabase);

    const auto size = static_cast<std::size_t>(status.st_size);
    const std::size_t startSize = std::min(size, jet::kPageSize);
    std::vector<std::uint8_t> start(startSize);
    readExactly(file.get(), start, 0);
    acceptStart(start);

    std::vector<std::uint8_t> bytes(size);
    std::copy(start.begin(), start.end(), bytes.begin());
    readExactly(file.get(), std::span(bytes).subspan(startSize), startSize);
    return bytes;
}

} // namespace ename
