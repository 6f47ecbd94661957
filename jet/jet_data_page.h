#pragma once

// Builds data pages: rows packed from the end of the page downwards, with the row-offset
// table growing from the header.

#include "jet/jet_format.h"
#include "jet/jet_row_pointer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace jet {

using Page = std::array<std::uint8_t, kPageSize>;

// The longest row a data page can hold: the page less its header and one offset slot.
inline constexpr std::size_t kMaxRowSize = kPageSize - kDataRowTableOffset - 2;

class DataPageBuilder {
public:
    explicit DataPageBuilder(std::uint32_t owner);

    bool empty() const { return rowCount_ == 0; }
    bool fits(std::size_t rowSize) const;
    // Adds a row that fits; returns its row number on the page.
    std::uint8_t add(std::span<const std::uint8_t> row);
    const Page& page();

private:
    std::size_t freeSpace() const;

    Page page_{};
    std::size_t rowCount_ = 0;
    std::size_t lowestRowStart_ = kPageSize;
};

// Packs rows in order onto consecutive pages that start at firstPage; returns the pages and,
// per row, its pointer.
struct PackedRows {
    std::vector<Page> pages;
    std::vector<std::uint32_t> pointers;
};
PackedRows packRows(const std::vector<std::vector<std::uint8_t>>& rows, std::uint32_t owner,
                    std::uint32_t firstPage);

} // namespace jet
