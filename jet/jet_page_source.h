#pragma once

// The pages of a Jet 4.0 file as a reader sees them: page 0 as stored, every later page
// decoded with the database's page key when it has one. The checks that run before libmdb
// need the same view of the bytes that libmdb will have.

#include "jet_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

namespace namedb::jet {

// Where a row lies on its page: [start, end), flags stripped.
struct RowExtent {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - start; }
};

class PageSource {
public:
    // file must hold whole pages; dbKey 0 means the pages are stored plain.
    PageSource(std::span<const std::uint8_t> file, std::uint32_t dbKey);

    std::size_t pageCount() const { return file_.size() / kPageSize; }
    bool contains(std::uint64_t page) const { return page < pageCount(); }
    // The page's bytes; page must be below pageCount(). Valid as long as this source.
    std::span<const std::uint8_t> page(std::uint32_t number);

    // Row `row` of a data page, when its offset entry and that of the row before it lie
    // inside the page, after the page's offset table, in order. Rows are packed from the end
    // of the page down, so a row ends where the one before it starts.
    std::optional<RowExtent> findRow(std::uint32_t pageNumber, std::uint32_t row);

private:
    std::span<const std::uint8_t> file_;
    std::uint32_t dbKey_;
    std::unordered_map<std::uint32_t, std::array<std::uint8_t, kPageSize>> decoded_;
};

} // namespace namedb::jet
