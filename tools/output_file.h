#pragma once

// The file build and arrange write, by one policy (jet/replacing_file.h): written whole under a
// temporary name and renamed over the old file, through a symbolic link to the file it leads
// to, and never over a folder, device, FIFO or socket, which is refused and left as it was. An
// interrupt removes the temporary file; a write that fails is a WriteFailure.

#include "jet/replacing_file.h"
#include "tools/remove_on_interrupt.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace enamedb {

class OutputFile {
public:
    // Throws jet::NotAFileToReplace, or std::system_error when no temporary file can be made.
    explicit OutputFile(const std::string& path);

    void write(std::span<const std::uint8_t> bytes);
    void write(const std::string& text);
    void commit();

private:
    RemoveOnInterrupt removeOnInterrupt_; // outlives the file, whose end removes it
    std::optional<jet::ReplacingFile> file_;
};

} // namespace enamedb
