#include "jet_table_rows.h"

#include "jet_row_pointer.h"
#include "little_endian.h"

#include <algorithm>

namespace jet {

namespace {

// The reader looks at no row number above this on a page.
constexpr std::uint32_t kMaxRowRead = 1000;

bool bitSet(std::span<const std::uint8_t> bitmap, std::uint64_t bit) {
    return (bitmap[bit / 8] >> (bit % 8)) & 1u;
}

// The next page after `after` that the map names, 0 at its end: the reader's own walk, in which
// page 0 also ends it.
std::uint32_t nextMappedPage(PageSource& pages, std::span<const std::uint8_t> map,
                             std::uint32_t after) {
    if (map.empty())
        return 0;
    if (map[0] == kUsageMapInline) {
        if (map.size() < kInlineMapHeaderSize)
            return 0;
        const std::uint32_t first = readU32(map, 1);
        const auto bitmap = map.subspan(kInlineMapHeaderSize);
        for (std::uint64_t i = after >= first ? std::uint64_t{after} - first + 1 : 0;
             i < bitmap.size() * 8; ++i)
            if (bitSet(bitmap, i))
                return static_cast<std::uint32_t>(first + i);
        return 0;
    }
    if (map[0] != kUsageMapReference)
        return 0;
    const std::size_t entries = (map.size() - 1) / 4;
    std::uint64_t offset = (std::uint64_t{after} + 1) % kPagesPerBitmapPage;
    for (std::uint64_t k = (std::uint64_t{after} + 1) / kPagesPerBitmapPage; k < entries; ++k) {
        const std::uint32_t bitmapPage = readU32(map, 1 + 4 * k);
        if (bitmapPage == 0)
            continue;
        if (!pages.contains(bitmapPage))
            return 0;
        const auto bitmap = pages.page(bitmapPage).subspan(kBitmapPageHeaderSize);
        for (std::uint64_t i = offset; i < kPagesPerBitmapPage; ++i)
            if (bitSet(bitmap, i))
                return static_cast<std::uint32_t>(k * kPagesPerBitmapPage + i);
        offset = 0;
    }
    return 0;
}

} // namespace

bool isDataPageOf(std::span<const std::uint8_t> page, std::uint32_t definitionPage) {
    return page[0] == kPageData && readU32(page, kDataOwnerOffset) == definitionPage;
}

std::uint32_t rowsTheReaderTries(std::span<const std::uint8_t> page, bool firstDataPage) {
    const std::uint32_t rowCount = readU16(page, kDataRowCountOffset);
    const std::uint32_t tried = rowCount == 0 && !firstDataPage ? 1 : rowCount;
    return std::min(tried, kMaxRowRead + 1);
}

std::optional<RowExtent> rowTheReaderReads(std::span<const std::uint8_t> page, std::uint32_t row) {
    const RowExtent extent = storedRowExtent(page, row);
    if (extent.start >= extent.end || extent.end > kPageSize ||
        (rowOffsetEntry(page, row) & kRowFlagOverflow))
        return std::nullopt;
    return extent;
}

bool crackRow(std::span<const std::uint8_t> page, const StoredRow& row,
              std::span<const ColumnPlace> columns, bool tableHasVariableColumns,
              CrackedRow& into) {
    // The reader's arithmetic, on unsigned values as it does it.
    const std::size_t rowEnd = std::size_t{row.start} + row.size - 1;
    const std::size_t rowColumns = readU16(page, row.start);
    const std::size_t maskSize = (rowColumns + 7) / 8;
    if (maskSize + 1 >= rowEnd)
        return false;
    const std::size_t mask = rowEnd - maskSize + 1;
    std::size_t rowVarColumns = 0;
    std::vector<std::size_t>& offsets = into.offsets;
    offsets.clear();
    if (tableHasVariableColumns) {
        rowVarColumns = readU16(page, rowEnd - maskSize - 1);
        if (maskSize + 3 + rowVarColumns * 2 + 2 > rowEnd)
            return false;
        for (std::size_t i = 0; i <= rowVarColumns; ++i)
            offsets.push_back(readU16(page, rowEnd - maskSize - 3 - 2 * i));
    }
    const std::size_t rowFixedColumns = rowColumns - rowVarColumns; // wraps as the reader's does
    std::size_t fixedFound = 0;
    std::vector<FieldPlace>& fields = into.fields;
    fields.assign(columns.size(), FieldPlace{});
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnPlace& column = columns[i];
        FieldPlace& field = fields[i];
        const std::size_t maskByte = mask + column.number / 8;
        field.null = maskByte >= page.size() || ((page[maskByte] >> (column.number % 8)) & 1u) == 0;
        if (column.fixed && fixedFound < rowFixedColumns) {
            field.start = std::size_t{row.start} + 2 + column.fixedOffset;
            field.size = column.size;
            ++fixedFound;
        } else if (!column.fixed && column.varIndex < rowVarColumns) {
            const std::size_t from = offsets[column.varIndex];
            const std::size_t to = offsets[column.varIndex + 1u];
            if (from > to)
                return false;
            field.start = std::size_t{row.start} + from;
            field.size = to - from;
        } else {
            field = FieldPlace{};
        }
        if (field.start + field.size > std::size_t{row.start} + row.size)
            return false;
    }
    return true;
}

RowLocator::RowLocator(PageSource& pages, std::uint32_t definitionPage,
                       std::span<const std::uint8_t> ownedPagesMap,
                       std::span<const ColumnPlace> columns, bool tableHasVariableColumns)
    : pages_(pages), definitionPage_(definitionPage), map_(ownedPagesMap), columns_(columns),
      hasVariableColumns_(tableHasVariableColumns) {}

std::optional<StoredRow> RowLocator::next() {
    if (!started_) {
        started_ = true;
        page_ = nextMappedPage(pages_, map_, 0);
        row_ = 0;
    }
    while (page_ != 0 && pages_.contains(page_)) {
        const auto bytes = pages_.page(page_);
        if (isDataPageOf(bytes, definitionPage_)) {
            while (row_ < rowsTheReaderTries(bytes, firstDataPage_)) {
                const std::uint32_t r = row_++;
                const auto extent = rowTheReaderReads(bytes, r);
                if (!extent)
                    continue;
                const StoredRow row{page_, static_cast<std::uint16_t>(extent->start),
                                    static_cast<std::uint16_t>(extent->size())};
                if (crackRow(bytes, row, columns_, hasVariableColumns_, cracked_))
                    return row;
            }
            firstDataPage_ = false;
        }
        const std::uint32_t next = nextMappedPage(pages_, map_, page_);
        page_ = next == page_ ? 0 : next;
        row_ = 0;
    }
    page_ = 0;
    return std::nullopt;
}

std::vector<StoredRow> locateRows(PageSource& pages, std::uint32_t definitionPage,
                                  std::span<const std::uint8_t> ownedPagesMap,
                                  std::span<const ColumnPlace> columns,
                                  bool tableHasVariableColumns) {
    RowLocator locator(pages, definitionPage, ownedPagesMap, columns, tableHasVariableColumns);
    std::vector<StoredRow> rows;
    while (const auto row = locator.next())
        rows.push_back(*row);
    return rows;
}

} // namespace jet
