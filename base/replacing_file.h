#pragma once

// A new file written under a temporary name beside its destination and renamed over it only
// when complete, so that the destination is always either the old file or the whole new one.
//
// Only a regular file is ours to replace. A destination that is a symbolic link is written
// through: the chain of links is followed to the path it ends at, and that file is replaced in
// its own folder, so that every link stays a link. Anything else that exists there (a folder,
// a device, a FIFO, a socket; on Windows a device name such as NUL too) is refused and left as
// it was: renaming over /dev/null would turn the machine's /dev/null into a file.
//
// How each platform does it is in a file of its own: replacing_file_posix.cpp (links followed
// as the kernel would for this user, base/link_rule.h; the temporary file unnamed until commit
// where the file system allows, base/temporary_file.h) and replacing_file_windows.cpp. The
// temporary name, when the file has one, fits in the folder whatever the destination's length.

#include "base/temporary_kind.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>

namespace base {

// A destination that is not a regular file, nor a link to one.
class NotAFileToReplace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplacingFile {
public:
    using Temporary = TemporaryKind;

    // Resolves the destination and creates the temporary file (private to the user until
    // commit); throws NotAFileToReplace, LinkNotFollowed (base/followed_path.h), or
    // std::system_error. Named: a temporary file with a name from the start, even where an
    // unnamed one could be made.
    explicit ReplacingFile(std::filesystem::path destination,
                           Temporary temporary = Temporary::UnnamedWherePossible);
    // Removes the temporary file unless committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // What whoever must remove the temporary file where this object cannot (a signal handler)
    // needs, all of it usable without allocating. An unnamed file has its name only during
    // commit; before, the name is in use by nothing, and the file ends with the process. Where
    // the system itself removes the file when the process ends (Windows: its deletion is
    // pending until commit), folder is -1 and there is nothing for a handler to do.
    struct Entry {
        int folder;                // the folder of the replaced file, open while this lives
        const char* temporaryName; // in that folder
        const char* replacedName;  // in that folder: the temporary file once committed
        std::uint64_t device;      // the temporary file's, which tell it from others of its name
        std::uint64_t inode;
    };
    Entry entry() const;

    void write(std::span<const std::uint8_t> bytes);

    // Gives the file the replaced file's permissions (a new file the platform's defaults) and,
    // where the user may set them, its owner and group; flushes it to disk, renames it over the
    // replaced file and makes the rename durable where the platform can, so that the new file
    // is on disk under its name when this returns. Throws NotAFileToReplace when something
    // other than a regular file has taken the replaced file's place meanwhile.
    void commit();

private:
    class Platform;
    std::unique_ptr<Platform> platform_;
};

} // namespace base
