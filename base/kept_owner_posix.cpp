#include "base/kept_owner.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace base {

namespace {

// Not this user's to set: EPERM; an owner the file system cannot hold (a user namespace that
// maps no such user): EINVAL.
bool notAllowed(int error) {
    return error == EPERM || error == EINVAL;
}

} // namespace

void keepOwner(int file, const struct stat& replaced) {
    struct stat own = {};
    if (::fstat(file, &own) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot look at the new file");
    if (own.st_uid == replaced.st_uid && own.st_gid == replaced.st_gid)
        return;
    if (::fchown(file, replaced.st_uid, replaced.st_gid) == 0)
        return;
    if (!notAllowed(errno))
        throw std::system_error(errno, std::generic_category(),
                                "cannot give the new file its owner");
    if (own.st_gid == replaced.st_gid ||
        ::fchown(file, static_cast<uid_t>(-1), replaced.st_gid) == 0 || notAllowed(errno))
        return;
    throw std::system_error(errno, std::generic_category(), "cannot give the new file its group");
}

} // namespace base
