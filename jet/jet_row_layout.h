#pragma once

// The layout of a Jet 4.0 row, which the row encoder writes and the row crack reads: a u16 count
// of the row's columns and the fixed area after it, at the front; at the back, read from the
// row's end towards its front, the null mask (a bit per column), the u16 count of variable
// columns, one u16 start per variable column from the first to the last, and the end of the
// variable data. Every offset counts from the row's first byte.

#include <cstddef>
#include <cstdint>

namespace jet {

inline constexpr std::size_t kRowColumnCountSize = 2;
// Where the fixed area starts.
inline constexpr std::size_t kRowFixedAreaOffset = kRowColumnCountSize;

inline constexpr std::size_t rowNullMaskSize(std::size_t columns) {
    return (columns + 7) / 8;
}

// Bytes before the null mask's start where the variable count lies, and where the variable
// offset `index` lies: index 0 is the first column's start, index = the variable count the end
// of the variable data.
inline constexpr std::size_t kRowVarCountBeforeMask = 2;
inline constexpr std::size_t rowVarOffsetBeforeMask(std::size_t index) {
    return kRowVarCountBeforeMask + 2 + 2 * index;
}

// The bytes of the trailer before the null mask: the variable count and its offsets.
inline constexpr std::size_t rowVarTrailerSize(std::size_t varColumns) {
    return rowVarOffsetBeforeMask(varColumns);
}

// Where a column's value lies in a row: what the writer lays out and writes into the column's
// descriptor, and what a reader takes from there (libmdb and our row crack alike).
struct ColumnPlace {
    std::uint16_t number = 0; // its bit in the null mask
    bool fixed = false;
    std::uint16_t fixedOffset = 0; // after the row's column count
    std::uint16_t size = 0;        // of a fixed value
    std::uint16_t varIndex = 0;    // its entry in the row's variable offsets
    std::uint8_t type = 0;         // a ColumnType; decides how many bytes a value is read from
};

} // namespace jet
