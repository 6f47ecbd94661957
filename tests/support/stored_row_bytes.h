#pragma once

// Small byte helpers for damaging the rows of a writer-made file without a page key: where a
// table's rows lie, and where a row keeps its column count and its variable offsets.

#include <cstdint>
#include <span>
#include <vector>

namespace ename::test {

// A row's place in the file: [start, end) of the page it is on, counted from the file's start.
struct RowInFile {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The rows of the data pages of the table whose definition is on definitionPage, in page
// order and, on a page, in row order.
std::vector<RowInFile> rowsOfTable(std::span<const std::uint8_t> file,
                                   std::uint32_t definitionPage);

// Where the row keeps its variable offset i (0 the first column's start; the last one the end
// of the variable data), as the row's own column count places its null mask.
std::size_t variableOffsetAt(std::span<const std::uint8_t> file, const RowInFile& row,
                             std::size_t i);

} // namespace ename::test
