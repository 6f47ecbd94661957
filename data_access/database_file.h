#pragma once

// Reading a database file into memory as an attacker or an unlucky user might hand it over:
// swapped for a FIFO, a device or a socket, grown to many gigabytes, or shrinking while read.

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace ename {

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

// Opens path once (never blocking, so a FIFO or a device cannot hold the caller), looks at what
// that descriptor is, and reads a regular file of at most jet::kMaxFileSize into
// memory: first its first page, which acceptStart sees before anything else is read (so that a
// huge file that is no database costs one page), then the rest. Throws DatabaseFileError, or
// std::bad_alloc when the file does not fit in memory; whatever acceptStart throws passes
// through.
std::vector<std::uint8_t>
readDatabaseFile(const QString& path,
                 const std::function<void(std::span<const std::uint8_t>)>& acceptStart);

} // namespace ename
