#pragma once

// Where a path leads: its symbolic links followed one by one, each of its folders' and its last
// name's, as the kernel follows them, with the kernel's rule for shared folders
// (base/link_rule.h) applied at every link whatever fs.protected_symlinks says here. Each folder
// on the way is held open while the next name is looked up in it, so that the folder found is
// the one later calls act in, whatever is renamed meanwhile.
// POSIX only: a part of the replacing file there (replacing_file_posix.cpp).

#include "base/file_descriptor.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace base {

// A link on the way that the kernel would not follow for this user.
class LinkNotFollowed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FollowedPath {
    FileDescriptor folder; // the folder that holds name, open for lookups only (O_PATH)
    std::string name;      // nothing by that name, or anything but a link
    std::string shown;     // the path as followed, for messages
    bool throughLinks = false;
};

// Throws LinkNotFollowed, or std::system_error when a folder on the way is missing or cannot be
// searched, or the links run on past the kernel's bound.
FollowedPath followPath(const std::filesystem::path& path);

} // namespace base
