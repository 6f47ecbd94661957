#include "jet/jet_table_rows.h"

#include "jet/jet_row_pointer.h"
#include "jet/little_endian.h"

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

// Whether page is a data page of the table whose definition is on definitionPage.
bool isDataPageOf(std::span<const std::uint8_t> page, std::uint32_t definitionPage) {
    return page[0] == kPageData && readU32(page, kDataOwnerOffset) == definitionPage;
}

// How many rows of a table's data page the reader tries, from row 0: the page's row count, up
// to its limit; but on every data page after the table's first it reads row 0 even when the page
// counts none (it checks the count before that row on its first page only).
std::uint32_t rowsTheReaderTries(std::span<const std::uint8_t> page, bool firstDataPage) {
    const std::uint32_t rowCount = readU16(page, kDataRowCountOffset);
    const std::uint32_t tried = rowCount == 0 && !firstDataPage ? 1 : rowCount;
    return std::min(tried, kMaxRowRead + 1);
}

// Where row lies when the reader reads it: an extent inside the page, not empty, of a row not
// flagged deleted; nullopt for a row it skips without reading.
std::optional<RowExtent> rowTheReaderReads(std::span<const std::uint8_t> page, std::uint32_t row) {
    const RowExtent extent = storedRowExtent(page, row);
    if (extent.start >= extent.end || extent.end > kPageSize ||
        (rowOffsetEntry(page, row) & kRowFlagOverflow))
        return std::nullopt;
    return extent;
}

} // namespace

std::vector<WalkRun> splitWalk(const TableWalk& table, std::size_t pagesPerRun) {
    PageSource& pages = table.pages;
    std::vector<WalkRun> runs(1);
    std::size_t pagesInRun = 0;
    bool dataPageSeen = false;
    // The pages as RowLocator::next goes over them, ending where it ends.
    for (std::uint32_t page = nextMappedPage(pages, table.ownedPagesMap, 0);
         page != 0 && pages.contains(page);) {
        if (pagesInRun == std::max<std::size_t>(pagesPerRun, 1)) {
            runs.back().end = page;
            runs.push_back({page - 1, WalkRun{}.end, !dataPageSeen});
            pagesInRun = 0;
        }
        ++pagesInRun;
        dataPageSeen = dataPageSeen || isDataPageOf(pages.page(page), table.definitionPage);
        const std::uint32_t next = nextMappedPage(pages, table.ownedPagesMap, page);
        page = next == page ? 0 : next;
    }
    return runs;
}

RowLocator::RowLocator(const TableWalk& table, WalkRun run)
    : table_(table), run_(run), firstDataPage_(run.beforeFirstDataPage) {}

std::optional<StoredRow> RowLocator::next() {
    if (!started_) {
        started_ = true;
        const std::uint32_t first = nextMappedPage(table_.pages, table_.ownedPagesMap, run_.after);
        enterPage(first >= run_.end ? 0 : first);
    }
    while (page_ != 0 && !damage_) {
        while (row_ < rowsTried_) {
            const std::uint32_t r = row_++;
            const auto extent = rowTheReaderReads(bytes_, r);
            if (!extent)
                continue;
            damage_ =
                crackRow(bytes_, *extent, table_.columns, table_.hasVariableColumns, cracked_);
            if (damage_)
                break;
            return StoredRow{page_, static_cast<std::uint16_t>(extent->start),
                             static_cast<std::uint16_t>(extent->size())};
        }
        if (damage_)
            break;
        if (isDataPage_)
            firstDataPage_ = false;
        const std::uint32_t next = nextMappedPage(table_.pages, table_.ownedPagesMap, page_);
        enterPage(next == page_ || next >= run_.end ? 0 : next);
    }
    page_ = 0;
    return std::nullopt;
}

void RowLocator::enterPage(std::uint32_t page) {
    page_ = table_.pages.contains(page) ? page : 0;
    row_ = 0;
    rowsTried_ = 0;
    isDataPage_ = false;
    if (page_ == 0)
        return;
    bytes_ = table_.pages.page(page_);
    isDataPage_ = isDataPageOf(bytes_, table_.definitionPage);
    if (isDataPage_)
        rowsTried_ = rowsTheReaderTries(bytes_, firstDataPage_);
}

} // namespace jet
