#pragma once

// The pages of a Jet 4.0 file as a reader sees them: page 0 as stored, every later page
// decoded with the database's page key when it has one. The checks that run before libmdb
// need the same view of the bytes that libmdb will have.

#include "jet/jet_format.h"
#include "jet/jet_row_pointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

namespace jet {

// Pages of rows worth a thread of their own: fewer cost less to look at than to start a thread.
inline constexpr std::size_t kPagesWorthAThread = 512;

// Turns the bytes of a file stored with a page key into those of the same file stored plain:
// every whole page after the header decoded where it lies, and the header's key set to 0. Every
// reader of the copy (ours, and libmdb reading the same bytes) then reads it as it lies, and none
// keeps a decoded copy of its pages beside it: one copy of the file in memory, encoded or not.
// A file without a key, or without a Jet 4.0 header, is left as it is.
void decodePagesInPlace(std::span<std::uint8_t> file);
// The same, for a Jet 4.0 file whose header has already been decoded and holds dbKey.
void decodePagesInPlace(std::span<std::uint8_t> file, std::uint32_t dbKey);
// The two halves of it, for a reader that decodes each part of a file as soon as it has read it:
// the whole pages of part, which starts at page firstPage of a file with page key dbKey (the
// header page stays as stored; a part ends on a page boundary or at the end of the file)...
void decodePages(std::span<std::uint8_t> part, std::uint32_t firstPage, std::uint32_t dbKey);
// ...and, once every page is decoded, the key in the header set to 0.
void clearPageKey(std::span<std::uint8_t> file, std::uint32_t dbKey);

class PageSource {
public:
    // file must hold whole pages; dbKey 0 means the pages are stored plain.
    PageSource(std::span<const std::uint8_t> file, std::uint32_t dbKey);

    std::size_t pageCount() const { return file_.size() / kPageSize; }
    // Whether reading pages leaves the source as it was (its pages are stored plain), so that
    // threads can read through it side by side.
    bool readsWithoutChange() const { return dbKey_ == 0; }
    bool contains(std::uint64_t page) const { return page < pageCount(); }
    // The page's bytes; page must be below pageCount(). Valid as long as this source.
    std::span<const std::uint8_t> page(std::uint32_t number) {
        if (dbKey_ == 0 || number == kHeaderPage)
            return file_.subspan(std::size_t{number} * kPageSize, kPageSize);
        return decodedPage(number);
    }

    // Row `row` of a data page, as rowExtent finds it; nullopt for a page outside the file too.
    std::optional<RowExtent> findRow(std::uint32_t pageNumber, std::uint32_t row);
    std::optional<RowExtent> findRow(RowPointer pointer) {
        return findRow(pointer.page, pointer.row);
    }

private:
    std::span<const std::uint8_t> decodedPage(std::uint32_t number);

    std::span<const std::uint8_t> file_;
    std::uint32_t dbKey_;
    std::unordered_map<std::uint32_t, std::array<std::uint8_t, kPageSize>> decoded_;
};

} // namespace jet
