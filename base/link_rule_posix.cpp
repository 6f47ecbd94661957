#include "base/link_rule.h"

namespace base {

bool isSharedStickyFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

bool kernelFollows(const struct stat& folder, const struct stat& link, uid_t follower) {
    return !isSharedStickyFolder(folder) || link.st_uid == follower || link.st_uid == folder.st_uid;
}

} // namespace base
