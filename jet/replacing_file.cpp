#include "jet/replacing_file.h"

#include "jet/quoted_input.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace jet {

namespace {

// The kernel's own bound on a chain of links.
constexpr int kMaxLinksFollowed = 40;

std::string shown(const std::filesystem::path& path) {
    return shownInput(path.string());
}

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

[[noreturn]] void refuse(const std::filesystem::path& given, const std::filesystem::path& found,
                         mode_t mode) {
    std::string where = shown(given);
    if (found != given)
        where += " (a link to " + shown(found) + ")";
    throw NotAFileToReplace(where + ": is " + std::string(kindOf(mode)) +
                            ", not a regular file to replace; it was left as it was");
}

// Where a chain of links from destination ends: a regular file, or a path where nothing is.
// Throws NotAFileToReplace when something else is there.
std::filesystem::path endOfLinks(const std::filesystem::path& destination) {
    std::filesystem::path path = destination;
    for (int followed = 0;; ++followed) {
        struct stat status = {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return path;
            throwErrno("cannot look at " + shown(path));
        }
        if (S_ISREG(status.st_mode))
            return path;
        if (!S_ISLNK(status.st_mode))
            refuse(destination, path, status.st_mode);
        if (followed == kMaxLinksFollowed) {
            errno = ELOOP;
            throwErrno("cannot follow the links from " + shown(destination));
        }
        std::string target(PATH_MAX, '\0');
        const auto length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            throwErrno("cannot read the link " + shown(path));
        if (static_cast<std::size_t>(length) == target.size()) {
            errno = ENAMETOOLONG;
            throwErrno("cannot read the link " + shown(path));
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative link is relative to the folder that holds it.
        path = std::filesystem::path(target).is_absolute() ? std::filesystem::path(target)
                                                           : path.parent_path() / target;
    }
}

// An existing file keeps its permission bits, so that a private database stays private; a new
// one is an ordinary file.
mode_t permissionsFor(const std::filesystem::path& replaced) {
    struct stat existing = {};
    if (::stat(replaced.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)), replaced_(endOfLinks(destination_)),
      temporary_(replaced_.string() + ".XXXXXX") {
    file_ = FileDescriptor(::mkostemp(temporary_.data(), O_CLOEXEC));
    if (!file_.isOpen())
        throwErrno("cannot create a temporary file beside " + shown(replaced_));
}

ReplacingFile::~ReplacingFile() {
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(file_.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot write " + shown(temporary_));
        }
        written += static_cast<std::size_t>(n);
    }
}

void ReplacingFile::commit() {
    if (::fchmod(file_.get(), permissionsFor(replaced_)) != 0 || ::fsync(file_.get()) != 0)
        throwErrno("cannot finish " + shown(temporary_));
    if (file_.close() != 0)
        throwErrno("cannot close " + shown(temporary_));
    // Looked at again: what stood there when we began may have been swapped meanwhile.
    struct stat status = {};
    if (::lstat(replaced_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        refuse(destination_, replaced_, status.st_mode);
    if (::rename(temporary_.c_str(), replaced_.c_str()) != 0)
        throwErrno("cannot rename " + shown(temporary_) + " to " + shown(replaced_));
    committed_ = true;
    // Without this a crash soon after could bring back the old file, or none.
    const auto folder =
        replaced_.parent_path().empty() ? std::filesystem::path(".") : replaced_.parent_path();
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder (EINVAL); the rename is all they offer.
    if (!directory.isOpen() || (::fsync(directory.get()) != 0 && errno != EINVAL))
        throwErrno("cannot sync the folder of " + shown(replaced_));
}

} // namespace jet
