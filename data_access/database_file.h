#pragma once

// Reading a database file into memory as an attacker or an unlucky user might hand it over:
// swapped for a FIFO, a device or a socket, grown to many gigabytes, or shrinking while read.

#include "base/file_descriptor.h"
#include "jet/jet_file_bytes.h"

#include <QString>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace ename::data_access {

enum class DatabaseFileProblem {
    NotFound,     // the folder exists, the file does not
    InvalidPath,  // a folder on the way is missing or no folder, or the path is too long
    NoAccess,     // no permission to read it
    Unreadable,   // reading failed after it was opened
    NotADatabase, // not a regular file, or larger than a database can be
};

class DatabaseFileError : public std::runtime_error {
public:
    explicit DatabaseFileError(DatabaseFileProblem problem);
    DatabaseFileProblem problem() const { return problem_; }

private:
    DatabaseFileProblem problem_;
};

// A database file, opened once (never blocking, so a FIFO or a device cannot hold the caller)
// and looked at through that descriptor: a regular file of at most jet::kMaxFileSize. Its first
// page is read first, so that a caller can refuse a huge file that is no database at the cost of
// one page, before it reads the rest. Every member throws DatabaseFileError.
class DatabaseFile {
public:
    explicit DatabaseFile(const QString& path);

    // The file's first page (or all of a shorter file).
    std::span<const std::uint8_t> start() const { return start_; }
    // The whole file; throws std::bad_alloc when it does not fit in memory. With a page key
    // (that of the header in start()), the file as a plain one holds it (jet::PageState::Decoded):
    // each part's pages are decoded as soon as they are read, while they are still in the cache.
    jet::FileBytes readAll(std::uint32_t pageKey = 0) const;

private:
    // The platform's (database_file_posix.cpp, database_file_windows.cpp): opens the file, which
    // must be a regular one, and gives its size; fills into from offset on, from several threads
    // at once if need be. Both throw DatabaseFileError.
    std::uint64_t openRegularFile(const QString& path);
    void readAt(std::span<std::uint8_t> into, std::uint64_t offset) const;

    base::FileDescriptor file_;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> start_;
};

} // namespace ename::data_access
