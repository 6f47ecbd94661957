// The replacing file on POSIX: links followed one by one as the kernel would for this user, the
// temporary file unnamed until commit where the file system allows, and every call made in the
// folder held open, so that a folder renamed meanwhile cannot move the output elsewhere.

#include "base/replacing_file.h"

#include "base/followed_path.h"
#include "base/kept_owner.h"
#include "base/quoted_input.h"
#include "base/temporary_file.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace base {

namespace {

std::string shown(const std::string& path) {
    return shownInput(path);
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

// What stands at the replaced name: false for nothing. Throws NotAFileToReplace for anything but
// a regular file.
bool replacedStatus(const FollowedPath& replaced, const std::string& where, struct stat& status) {
    if (::fstatat(replaced.folder.get(), replaced.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) !=
        0) {
        if (errno == ENOENT)
            return false;
        throwErrno("cannot look at " + where);
    }
    if (!S_ISREG(status.st_mode))
        throw NotAFileToReplace(where + ": is " + std::string(kindOf(status.st_mode)) +
                                ", not a regular file to replace; it was left as it was");
    return true;
}

mode_t newFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

class ReplacingFile::Platform {
public:
    Platform(std::filesystem::path destination, Temporary temporary);
    Entry entry() const;
    void write(std::span<const std::uint8_t> bytes);
    void commit();

private:
    std::string shownDestination() const;

    std::filesystem::path destination_; // as given, for messages
    FollowedPath replaced_;
    std::optional<TemporaryFile> file_;
};

ReplacingFile::ReplacingFile(std::filesystem::path destination, Temporary temporary)
    : platform_(std::make_unique<Platform>(std::move(destination), temporary)) {}

ReplacingFile::~ReplacingFile() = default;

ReplacingFile::Entry ReplacingFile::entry() const {
    return platform_->entry();
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
    platform_->write(bytes);
}

void ReplacingFile::commit() {
    platform_->commit();
}

ReplacingFile::Platform::Platform(std::filesystem::path destination, Temporary temporary)
    : destination_(std::move(destination)), replaced_(followPath(destination_)) {
    struct stat status = {};
    replacedStatus(replaced_, shownDestination(), status);
    try {
        file_.emplace(replaced_.folder.get(), replaced_.name, temporary);
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(),
                                "cannot create a temporary file beside " + shown(replaced_.shown));
    }
}

std::string ReplacingFile::Platform::shownDestination() const {
    std::string where = shown(destination_.string());
    if (replaced_.throughLinks)
        where += " (a link to " + shown(replaced_.shown) + ")";
    return where;
}

ReplacingFile::Entry ReplacingFile::Platform::entry() const {
    return {replaced_.folder.get(), file_->name().c_str(), replaced_.name.c_str(),
            static_cast<std::uint64_t>(file_->device()),
            static_cast<std::uint64_t>(file_->inode())};
}

void ReplacingFile::Platform::write(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(file_->get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot write " + shownDestination());
        }
        written += static_cast<std::size_t>(n);
    }
}

void ReplacingFile::Platform::commit() {
    const std::string where = shownDestination();
    // An existing file keeps its permission bits, so that a private database stays private,
    // and its owner, so that a file rebuilt for someone stays his; a new one is an ordinary file.
    struct stat old = {};
    const bool existed = replacedStatus(replaced_, where, old);
    if (existed)
        keepOwner(file_->get(), old);
    const mode_t permissions = existed ? old.st_mode & 0777 : newFilePermissions();
    if (::fchmod(file_->get(), permissions) != 0 || ::fsync(file_->get()) != 0)
        throwErrno("cannot finish " + where);
    try {
        file_->link();
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(),
                                "cannot create a temporary file beside " + shown(replaced_.shown));
    }
    if (file_->close() != 0)
        throwErrno("cannot close " + where);
    // Looked at again: what stood there when we began may have been swapped meanwhile.
    replacedStatus(replaced_, where, old);
    const int folder = replaced_.folder.get();
    if (::renameat(folder, file_->name().c_str(), folder, replaced_.name.c_str()) != 0)
        throwErrno("cannot rename a temporary file to " + where);
    file_->renamed();
    // Without this a crash soon after could bring back the old file, or none.
    const FileDescriptor directory(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder (EINVAL); the rename is all they offer.
    if (!directory.isOpen() || (::fsync(directory.get()) != 0 && errno != EINVAL))
        throwErrno("cannot sync the folder of " + shown(replaced_.shown));
}

} // namespace base
