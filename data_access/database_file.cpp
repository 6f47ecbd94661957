#include "data_access/database_file.h"

#include "base/side_by_side.h"
#include "jet/jet_format.h"
#include "jet/jet_page_source.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

DatabaseFile::DatabaseFile(const QString& path) {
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
    if (!S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > jet::kMaxFileSize)
        fail(DatabaseFileProblem::NotADatabase);

    size_ = static_cast<std::size_t>(status.st_size);
    start_.resize(std::min(size_, jet::kPageSize));
    readExactly(file_.get(), start_, 0);
}

jet::FileBytes DatabaseFile::readAll(std::uint32_t pageKey) const {
    jet::FileBytes bytes(size_);
    std::copy(start_.begin(), start_.end(), bytes.bytes().begin());
    const auto rest = bytes.bytes().subspan(start_.size());
    // A large file is read in parts side by side: most of reading it into fresh memory is the
    // system filling that memory in, which each core does for its own part.
    constexpr std::size_t kMinPart = std::size_t{8} << 20;
    constexpr std::size_t kDecodedPiece = std::size_t{256} << 10;
    const std::size_t parts = base::sideBySideParts(rest.size() / kMinPart);
    const std::size_t partSize =
        (rest.size() / parts + jet::kPageSize - 1) / jet::kPageSize * jet::kPageSize;
    base::runSideBySide(parts, [&](std::size_t part) {
        const std::size_t from = std::min(rest.size(), part * partSize);
        const auto into = rest.subspan(from, std::min(partSize, rest.size() - from));
        // With a page key, a part is read a piece at a time and each piece decoded while it is
        // still in the core's cache. Every piece starts on a page boundary: so does the rest,
        // the first page being read before it (or the file ends there).
        const std::size_t piece = pageKey == 0 ? into.size() : kDecodedPiece;
        for (std::size_t done = 0; done < into.size(); done += piece) {
            const auto chunk = into.subspan(done, std::min(piece, into.size() - done));
            const std::size_t offset = start_.size() + from + done;
            readExactly(file_.get(), chunk, offset);
            jet::decodePages(chunk, static_cast<std::uint32_t>(offset / jet::kPageSize), pageKey);
        }
    });
    jet::clearPageKey(bytes.bytes(), pageKey);
    return bytes;
}

} // namespace ename::data_access
