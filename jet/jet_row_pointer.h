#pragma once

// Rows of data pages as the format names and places them: a page/row pointer (the page
// number in the upper 24 bits, the row in the lower 8), and the row-offset table after the page
// header, whose entry for a row holds its start and two flag bits; rows are packed from the
// end of the page down, so a row ends where the one before it starts.

#include "jet/jet_format.h"
#include "jet/little_endian.h"

#include <cstdint>
#include <optional>
#include <span>

namespace jet {

struct RowPointer {
    std::uint32_t page = 0;
    std::uint32_t row = 0;
};

inline std::uint32_t encodeRowPointer(std::uint32_t page, std::uint8_t row) {
    return (page << 8) | row;
}

inline RowPointer decodeRowPointer(std::uint32_t stored) {
    return {stored >> 8, stored & 0xFFu};
}

// Where a row lies on its page: [start, end), flags stripped.
struct RowExtent {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - start; }
};

// The offset of row's entry in the row-offset table, and the entry with its flag bits.
inline std::size_t rowOffsetEntryAt(std::uint32_t row) {
    return kDataRowTableOffset + 2 * std::size_t{row};
}
inline std::uint16_t rowOffsetEntry(std::span<const std::uint8_t> page, std::uint32_t row) {
    return readU16(page, rowOffsetEntryAt(row));
}

// The extent the table gives row, unchecked: from its entry to the entry before it (the page's
// end for row 0). Both entries must lie inside the page.
inline RowExtent storedRowExtent(std::span<const std::uint8_t> page, std::uint32_t row) {
    const std::size_t start = rowOffsetEntry(page, row) & kRowOffsetMask;
    const std::size_t end = row == 0 ? kPageSize : rowOffsetEntry(page, row - 1) & kRowOffsetMask;
    return {start, end};
}

// The extent of row, when the page has that row and its extent lies after the row-offset table,
// in order, inside the page.
std::optional<RowExtent> rowExtent(std::span<const std::uint8_t> page, std::uint32_t row);

} // namespace jet
