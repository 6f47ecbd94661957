#include "tests/support/stored_row_bytes.h"

#include "jet/jet_format.h"
#include "jet/jet_row_pointer.h"
#include "jet/little_endian.h"

namespace ename::test {

std::vector<RowInFile> rowsOfTable(std::span<const std::uint8_t> file,
                                   std::uint32_t definitionPage) {
    std::vector<RowInFile> rows;
    for (std::size_t p = 1; (p + 1) * jet::kPageSize <= file.size(); ++p) {
        const auto page = file.subspan(p * jet::kPageSize, jet::kPageSize);
        if (page[0] != jet::kPageData ||
            jet::readU32(page, jet::kDataOwnerOffset) != definitionPage)
            continue;
        for (std::uint32_t r = 0; r < jet::readU16(page, jet::kDataRowCountOffset); ++r)
            if (const auto extent = jet::rowExtent(page, r))
                rows.push_back(
                    {p * jet::kPageSize + extent->start, p * jet::kPageSize + extent->end});
    }
    return rows;
}

std::size_t variableOffsetAt(std::span<const std::uint8_t> file, const RowInFile& row,
                             std::size_t i) {
    const std::size_t maskSize = (jet::readU16(file, row.start) + 7u) / 8u;
    return row.end - maskSize - 4 - 2 * i;
}

} // namespace ename::test
