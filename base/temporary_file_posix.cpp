#include "base/temporary_file.h"

#include "base/temporary_name.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace base {

namespace {

// Names tried before giving up: a random part is taken by chance almost never, so that many
// taken names mean someone takes them on purpose.
constexpr int kNamesTried = 100;

[[noreturn]] void throwErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::string descriptorPath(int file) {
    return "/proc/self/fd/" + std::to_string(file);
}

// An unnamed file, where the file system makes one and /proc can name it later.
FileDescriptor unnamedFile(int folder) {
    FileDescriptor file(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return file;
    struct stat own = {}, throughProc = {};
    if (::fstat(file.get(), &own) != 0 ||
        ::stat(descriptorPath(file.get()).c_str(), &throughProc) != 0 ||
        own.st_ino != throughProc.st_ino || own.st_dev != throughProc.st_dev)
        return FileDescriptor();
    return file;
}

} // namespace

TemporaryFile::TemporaryFile(int folder, std::string_view replacedName, Kind kind)
    : folder_(folder), replacedName_(replacedName), nameMax_(::fpathconf(folder, _PC_NAME_MAX)) {
    name_ = nextName();
    if (kind == Kind::UnnamedWherePossible)
        file_ = unnamedFile(folder_);
    for (int tried = 0; !file_.isOpen(); ++tried) {
        file_ = FileDescriptor(::openat(folder_, name_.c_str(),
                                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file_.isOpen()) {
            linked_ = true;
            break;
        }
        if (errno != EEXIST || tried + 1 == kNamesTried)
            throwErrno("cannot make a temporary file");
        name_ = nextName();
    }
    struct stat status = {};
    if (::fstat(file_.get(), &status) != 0)
        throwErrno("cannot look at the temporary file");
    device_ = status.st_dev;
    inode_ = status.st_ino;
}

TemporaryFile::~TemporaryFile() {
    struct stat status = {};
    if (linked_ && ::fstatat(folder_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        status.st_dev == device_ && status.st_ino == inode_)
        ::unlinkat(folder_, name_.c_str(), 0);
}

std::string TemporaryFile::nextName() const {
    const std::size_t nameMax =
        nameMax_ > 0 ? static_cast<std::size_t>(nameMax_) : std::numeric_limits<std::size_t>::max();
    return temporaryName(replacedName_, nameMax, randomPart());
}

void TemporaryFile::link() {
    for (int tried = 0; !linked_; ++tried) {
        // Through /proc, as any user may; where that is gone, as root may.
        int done = ::linkat(AT_FDCWD, descriptorPath(file_.get()).c_str(), folder_, name_.c_str(),
                            AT_SYMLINK_FOLLOW);
        if (done != 0 && errno == ENOENT)
            done = ::linkat(file_.get(), "", folder_, name_.c_str(), AT_EMPTY_PATH);
        if (done == 0) {
            linked_ = true;
            break;
        }
        if (errno != EEXIST || tried + 1 == kNamesTried)
            throwErrno("cannot name the temporary file");
        name_ = nextName();
    }
}

} // namespace base
