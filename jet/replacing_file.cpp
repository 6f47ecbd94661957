#include "replacing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace jet {

namespace {

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// An existing destination keeps its permission bits, so that a private database stays private;
// a new one is an ordinary file.
mode_t permissionsFor(const std::filesystem::path& destination) {
    struct stat existing = {};
    if (::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)), temporary_(destination_.string() + ".XXXXXX") {
    file_ = FileDescriptor(::mkostemp(temporary_.data(), O_CLOEXEC));
    if (!file_.isOpen())
        throwErrno("cannot create a temporary file beside " + destination_.string());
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
            throwErrno("cannot write " + temporary_);
        }
        written += static_cast<std::size_t>(n);
    }
}

void ReplacingFile::commit() {
    if (::fchmod(file_.get(), permissionsFor(destination_)) != 0 || ::fsync(file_.get()) != 0)
        throwErrno("cannot finish " + temporary_);
    if (file_.close() != 0)
        throwErrno("cannot close " + temporary_);
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0)
        throwErrno("cannot rename " + temporary_ + " to " + destination_.string());
    committed_ = true;
    // Without this a crash soon after could bring back the old file, or none.
    const auto folder = destination_.parent_path().empty() ? std::filesystem::path(".")
                                                           : destination_.parent_path();
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder (EINVAL); the rename is all they offer.
    if (!directory.isOpen() || (::fsync(directory.get()) != 0 && errno != EINVAL))
        throwErrno("cannot sync the folder of " + destination_.string());
}

} // namespace jet
