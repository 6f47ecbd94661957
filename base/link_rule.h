#pragma once

// Whether the kernel follows a symbolic link for a user where fs.protected_symlinks is on: in a
// folder that is sticky and that anyone may write to (as /tmp), a link anyone may have planted
// is followed only when it belongs to the follower or to the folder's owner; anywhere else it
// is followed. A writer that follows links itself asks this at each link it follows, whatever
// the setting is on this machine, so that a shared folder cannot lead its output to a file of
// the user's elsewhere.
// POSIX only: a part of the replacing file there (replacing_file_posix.cpp).

#include <sys/stat.h>
#include <sys/types.h>

namespace base {

// folder: the folder that holds the link; link: the link itself (lstat's).
bool kernelFollows(const struct stat& folder, const struct stat& link, uid_t follower);

// The folder is one where only some links are followed.
bool isSharedStickyFolder(const struct stat& folder);

} // namespace base
