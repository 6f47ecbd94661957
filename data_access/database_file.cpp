#include "data_access/database_file.h"

#include "base/side_by_side.h"
#include "jet/jet_format.h"
#include "jet/jet_page_source.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace ename::data_access {

namespace {

[[noreturn]] void fail(DatabaseFileProblem problem) {
    throw DatabaseFileError(problem);
}

} // namespace

DatabaseFileError::DatabaseFileError(DatabaseFileProblem problem)
    : std::runtime_error("database file problem"), problem_(problem) {}

DatabaseFile::DatabaseFile(const QString& path) {
    const std::uint64_t size = openRegularFile(path);
    if (size > jet::kMaxFileSize)
        fail(DatabaseFileProblem::NotADatabase);
    size_ = static_cast<std::size_t>(size);
    start_.resize(std::min(size_, jet::kPageSize));
    readAt(start_, 0);
}

jet::FileBytes DatabaseFile::readAll(std::uint32_t pageKey) const {
    jet::FileBytes bytes(size_);
    std::copy(start_.begin(), start_.end(), bytes.bytes().begin());
    const auto rest = bytes.bytes().subspan(start_.size());
    // A large file is read in parts side by side: most of reading it into fresh memory is the
    // system filling that memory in, which each core does for its own part.
    constexpr std::size_t kMinPart = std::size_t{8} << 20;
    constexpr std::size_t kDecodedPiece = std::size_t{256} << 10;
    const std::size_t parts = base::sideBySideParts(rest.size() / kMinPart);
    const std::size_t partSize =
        (rest.size() / parts + jet::kPageSize - 1) / jet::kPageSize * jet::kPageSize;
    base::runSideBySide(parts, [&](std::size_t part) {
        const std::size_t from = std::min(rest.size(), part * partSize);
        const auto into = rest.subspan(from, std::min(partSize, rest.size() - from));
        // With a page key, a part is read a piece at a time and each piece decoded while it is
        // still in the core's cache. Every piece starts on a page boundary: so does the rest,
        // the first page being read before it (or the file ends there).
        const std::size_t piece = pageKey == 0 ? into.size() : kDecodedPiece;
        for (std::size_t done = 0; done < into.size(); done += piece) {
            const auto chunk = into.subspan(done, std::min(piece, into.size() - done));
            const std::size_t offset = start_.size() + from + done;
            readAt(chunk, offset);
            jet::decodePages(chunk, static_cast<std::uint32_t>(offset / jet::kPageSize), pageKey);
        }
    });
    jet::clearPageKey(bytes.bytes(), pageKey);
    return bytes;
}

} // namespace ename::data_access
