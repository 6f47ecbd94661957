#pragma once

// A new file written under a temporary name beside its destination and renamed over it only
// when complete, so that the destination is always either the old file or the whole new one.

#include "file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace jet {

class ReplacingFile {
public:
    // Creates the temporary file (private to the user until commit); throws std::system_error.
    explicit ReplacingFile(std::filesystem::path destination);
    // Removes the temporary file unless committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // For whoever must remove the file where this object cannot, as a signal handler.
    const std::string& temporaryPath() const { return temporary_; }

    void write(std::span<const std::uint8_t> bytes);

    // Gives the file the destination's permission bits (a new destination 0666 less the umask),
    // syncs it, renames it over the destination and syncs the folder, so that the new file is
    // on disk under its name when this returns.
    void commit();

private:
    std::filesystem::path destination_;
    std::string temporary_;
    FileDescriptor file_;
    bool committed_ = false;
};

} // namespace jet
