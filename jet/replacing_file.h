#pragma once

// A new file written under a temporary name beside its destination and renamed over it only
// when complete, so that the destination is always either the old file or the whole new one.
//
// Only a regular file is ours to replace. A destination that is a symbolic link is written
// through: the chain of links is followed to the path it ends at, and that file is replaced in
// its own folder, so that every link stays a link. A chain that ends at nothing makes the file
// it names. Anything else that exists there (a folder, a device, a FIFO, a socket) is refused
// and left as it was: renaming over /dev/null would turn the machine's /dev/null into a file.

#include "jet/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

namespace jet {

// A destination that is not a regular file, nor a link to one.
class NotAFileToReplace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplacingFile {
public:
    // Resolves the destination and creates the temporary file (private to the user until
    // commit); throws NotAFileToReplace, or std::system_error.
    explicit ReplacingFile(std::filesystem::path destination);
    // Removes the temporary file unless committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // For whoever must remove the file where this object cannot, as a signal handler.
    const std::string& temporaryPath() const { return temporary_; }
    // The file that commit replaces: the destination, or the end of its chain of links.

    void write(std::span<const std::uint8_t> bytes);

    // Gives the file the replaced file's permission bits (a new file 0666 less the umask),
    // syncs it, renames it over the replaced file and syncs the folder, so that the new file is
    // on disk under its name when this returns. Throws NotAFileToReplace when something other
    // than a regular file has taken the replaced file's place meanwhile.
    void commit();

private:
    std::filesystem::path destination_; // as given, for messages
    std::filesystem::path replaced_;
    std::string temporary_;
    FileDescriptor file_;
    bool committed_ = false;
};

} // namespace jet
