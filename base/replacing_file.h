#pragma once

// A new file written under a temporary name beside its destination and renamed over it only
// when complete, so that the destination is always either the old file or the whole new one.
//
// Only a regular file is ours to replace. A destination that is a symbolic link is written
// through: the chain of links is followed to the path it ends at, and that file is replaced in
// its own folder, so that every link stays a link. A chain that ends at nothing makes the file
// it names. Links are followed only where the kernel would follow them for this user
// (jet/link_rule.h): a link that someone else planted in a shared folder such as /tmp is
// refused. Anything else that exists there (a folder, a device, a FIFO, a socket) is refused
// and left as it was: renaming over /dev/null would turn the machine's /dev/null into a file.
//
// The new file is unnamed until commit where the file system allows (jet/temporary_file.h), and
// its temporary name, when it has one, fits in the folder whatever the destination's length.

#include "base/followed_path.h"
#include "base/temporary_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace base {

// A destination that is not a regular file, nor a link to one.
class NotAFileToReplace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplacingFile {
public:
    using Temporary = TemporaryFile::Kind;

    // Resolves the destination and creates the temporary file (private to the user until
    // commit); throws NotAFileToReplace, LinkNotFollowed, or std::system_error. Named: a
    // temporary file with a name from the start, even where an unnamed one could be made.
    explicit ReplacingFile(std::filesystem::path destination,
                           Temporary temporary = Temporary::UnnamedWherePossible);
    // Removes the temporary file unless committed.
    ~ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // What whoever must remove the temporary file where this object cannot (a signal handler)
    // needs, all of it usable without allocating. An unnamed file has its name only during
    // commit; before, the name is in use by nothing, and the file ends with the process.
    struct Entry {
        int folder;                // the folder of the replaced file, open while this lives
        const char* temporaryName; // in that folder
        const char* replacedName;  // in that folder: the temporary file once committed
        dev_t device;              // the temporary file's, which tell it from others of its name
        ino_t inode;
    };
    Entry entry() const;

    void write(std::span<const std::uint8_t> bytes);

    // Gives the file the replaced file's permission bits (a new file 0666 less the umask) and,
    // where the user may set them, its owner and group (jet/kept_owner.h); syncs it, renames it
    // over the replaced file and syncs the folder, so that the new file is on disk under its
    // name when this returns. Throws NotAFileToReplace when something other than a regular file
    // has taken the replaced file's place meanwhile.
    void commit();

private:
    std::string shownDestination() const;

    std::filesystem::path destination_; // as given, for messages
    FollowedPath replaced_;
    std::optional<TemporaryFile> file_;
};

} // namespace base
