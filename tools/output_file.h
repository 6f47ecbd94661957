#pragma once

// The file build and arrange write, by one policy (jet/replacing_file.h): written whole under a
// temporary name and renamed over the old file, through a symbolic link to the file it leads
// to where the kernel would follow that link, and never over a folder, device, FIFO or socket,
// which is refused and left as it was. A signal that ends the process removes the temporary
// file and is told as a failed write (tools/remove_on_interrupt.h); a write that fails is a
// WriteFailure.

#include "base/replacing_file.h"
#include "tools/remove_on_interrupt.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace enamedb {

class OutputFile {
public:
    // Throws base::NotAFileToReplace, base::LinkNotFollowed, or std::system_error when no
    // temporary file can be made.
    explicit OutputFile(const std::string& path);
    // Removes the temporary file unless committed, with no signal in between that would find
    // the file half gone.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void write(const std::string& text);
    void commit();

private:
    RemoveOnInterrupt removeOnInterrupt_; // outlives the file, whose end removes it
    std::optional<base::ReplacingFile> file_;
};

} // namespace enamedb
