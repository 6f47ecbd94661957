#include "tools/password_file.h"

#include "tools/password_source.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enamedb {

base::FileDescriptor openPasswordFile(const std::string& path, const std::string& source) {
    // Not blocking, so that a FIFO is refused rather than waited on.
    base::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isOpen())
        throw PasswordSourceError("cannot read " + source + ": it cannot be opened (" +
                                  std::strerror(errno) + ")");
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        throw PasswordSourceError("cannot read " + source + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw PasswordSourceError("cannot read " + source + ": it is not a regular file");
    return file;
}

std::size_t readSome(int fd, char* data, std::size_t size, const std::string& source) {
    while (true) {
        const auto n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw PasswordSourceError("cannot read " + source + ": " + std::strerror(errno));
        return static_cast<std::size_t>(n);
    }
}

} // namespace enamedb
