// The row locator on files laid out page by page: which pages of a usage map it walks, which rows
// of a page it reads, and that a row it cannot read stops the walk as damage. Every row holds one
// Long Integer, its page number times ten plus its row number, so a walk reads as a list of them.

#include "jet/jet_format.h"
#include "jet/jet_page_source.h"
#include "jet/jet_row_pointer.h"
#include "jet/jet_table_rows.h"
#include "jet/jet_writer.h"
#include "jet/little_endian.h"
#include "tests/jet/guarded_memory.h"
#include "tests/support/bytes.h"
#include "tests/support/samples/sample_databases.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ename::test::Bytes;

constexpr std::uint32_t kDefinitionPage = 2;
constexpr std::uint32_t kOtherTable = 9;
constexpr std::uint8_t kIndexLeafPage = 0x04;
// Pages 0 to 7 hold the small files; a reference map's second bitmap page covers pages from
// kPagesPerBitmapPage on, so a file that reaches one of those has 32 741 pages (mapped, it costs
// only the pages a case writes).
constexpr std::size_t kSmallFile = 8;
constexpr std::uint32_t kFarPage = jet::kPagesPerBitmapPage + 4;
constexpr std::size_t kLargeFile = kFarPage + 1;

const std::vector<jet::ColumnPlace> kOneLong{
    {0, true, 0, 4, 0, static_cast<std::uint8_t>(jet::ColumnType::Long)}};

// The file's pages: zeroed, and nothing readable after the last.
class FileImage {
public:
    explicit FileImage(std::size_t pages) : memory_(pages * jet::kPageSize) {}

    std::span<std::uint8_t> page(std::uint32_t number) {
        return memory_.bytes().subspan(std::size_t{number} * jet::kPageSize, jet::kPageSize);
    }
    std::span<const std::uint8_t> bytes() const { return memory_.bytes(); }

private:
    ename::test::GuardedMemory memory_;
};

// A row of the one Long column: its column count, the value, a null mask saying it is set.
Bytes longRow(std::uint32_t value) {
    Bytes row{1, 0, 0, 0, 0, 0, 0b1};
    jet::writeU32(row, 2, value);
    return row;
}

// A row the crack refuses: shorter than its own column count.
const Bytes kUnreadableRow{1};

// Makes page a data page of owner holding rows packed from its end down, in order.
void dataPage(FileImage& file, std::uint32_t number, std::uint32_t owner,
              const std::vector<Bytes>& rows) {
    const auto page = file.page(number);
    page[0] = jet::kPageData;
    page[1] = 0x01;
    jet::writeU32(page, jet::kDataOwnerOffset, owner);
    jet::writeU16(page, jet::kDataRowCountOffset, static_cast<std::uint16_t>(rows.size()));
    std::size_t start = jet::kPageSize;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        start -= rows[r].size();
        std::copy(rows[r].begin(), rows[r].end(),
                  page.begin() + static_cast<std::ptrdiff_t>(start));
        jet::writeU16(page, jet::kDataRowTableOffset + 2 * r, static_cast<std::uint16_t>(start));
    }
}

// The rows of this table's page number, values number*10 + row.
void tablePage(FileImage& file, std::uint32_t number, std::uint32_t rows) {
    std::vector<Bytes> stored;
    for (std::uint32_t r = 0; r < rows; ++r)
        stored.push_back(longRow(number * 10 + r));
    dataPage(file, number, kDefinitionPage, stored);
}

void setEntry(FileImage& file, std::uint32_t page, std::uint32_t row, std::uint16_t entry) {
    jet::writeU16(file.page(page), jet::kDataRowTableOffset + 2 * std::size_t{row}, entry);
}

std::uint16_t entryOf(FileImage& file, std::uint32_t page, std::uint32_t row) {
    return jet::readU16(file.page(page), jet::kDataRowTableOffset + 2 * std::size_t{row});
}

void setRowCount(FileImage& file, std::uint32_t page, std::uint16_t count) {
    jet::writeU16(file.page(page), jet::kDataRowCountOffset, count);
}

// The small file most cases start from: page 2 the table's definition, pages 3 to 5 its data
// pages (two rows on page 3, one on 4 and 5), page 6 a data page of another table.
void smallTable(FileImage& file) {
    file.page(kDefinitionPage)[0] = jet::kPageTableDefinition;
    tablePage(file, 3, 2);
    tablePage(file, 4, 1);
    tablePage(file, 5, 1);
    dataPage(file, 6, kOtherTable, {longRow(60)});
}

Bytes inlineMap(std::uint32_t first, std::initializer_list<std::uint32_t> pages) {
    Bytes map(jet::kUsageMapMinimumRowSize);
    map[0] = jet::kUsageMapInline;
    jet::writeU32(map, 1, first);
    for (const std::uint32_t page : pages) {
        const std::uint32_t bit = page - first;
        map[jet::kInlineMapHeaderSize + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return map;
}

Bytes referenceMap(std::initializer_list<std::uint32_t> bitmapPages) {
    Bytes map{jet::kUsageMapReference};
    for (const std::uint32_t page : bitmapPages) {
        map.resize(map.size() + 4);
        jet::writeU32(map, map.size() - 4, page);
    }
    return map;
}

// Makes number the bitmap page of entry `entry` of a reference map, naming pages.
void bitmapPage(FileImage& file, std::uint32_t number, std::uint32_t entry,
                std::initializer_list<std::uint32_t> pages) {
    const auto page = file.page(number);
    page[0] = jet::kPageUsageBitmap;
    page[1] = 0x01;
    for (const std::uint32_t named : pages) {
        const std::uint64_t bit = named - std::uint64_t{entry} * jet::kPagesPerBitmapPage;
        page[jet::kBitmapPageHeaderSize + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
}

struct Walk {
    std::vector<std::uint32_t> values;
    bool damaged = false;
};

Walk walk(const FileImage& file, const Bytes& map) {
    // Nothing readable after the map either.
    const ename::test::GuardedMemory guardedMap(map.size());
    std::copy(map.begin(), map.end(), guardedMap.bytes().begin());
    jet::PageSource pages(file.bytes(), 0);
    jet::RowLocator locator({pages, kDefinitionPage, guardedMap.bytes(), kOneLong, false});
    Walk walked;
    while (const auto row = locator.next())
        walked.values.push_back(
            jet::readU32(pages.page(row->page), locator.fields().fields[0].start));
    walked.damaged = locator.damage().has_value();
    return walked;
}

struct WalkCase {
    std::string what;
    std::size_t pages;
    std::function<void(FileImage&)> layOut;
    Bytes map;
    std::vector<std::uint32_t> values;
    bool damaged = false;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.what;
}

class RowLocatorWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(RowLocatorWalk, ReadsTheRowsTheReaderReads) {
    FileImage file(GetParam().pages);
    GetParam().layOut(file);
    const Walk walked = walk(file, GetParam().map);
    EXPECT_EQ(walked.values, GetParam().values);
    EXPECT_EQ(walked.damaged, GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RowLocatorWalk,
    testing::Values(
        WalkCase{"the_mapped_pages_in_page_order",
                 kSmallFile,
                 smallTable,
                 inlineMap(0, {5, 3, 4}),
                 {30, 31, 40, 50}},
        WalkCase{"an_inline_map_counts_from_its_first_page",
                 kSmallFile,
                 smallTable,
                 inlineMap(4, {4, 5}),
                 {40, 50}},
        WalkCase{"not_a_page_the_map_leaves_out",
                 kSmallFile,
                 smallTable,
                 inlineMap(0, {3, 5}),
                 {30, 31, 50}},
        WalkCase{"not_a_data_page_of_another_table",
                 kSmallFile,
                 smallTable,
                 inlineMap(0, {3, 6}),
                 {30, 31}},
        // An index page names its table where a data page does, and the definition page
        // is of a type of its own.
        WalkCase{"not_a_page_that_is_no_data_page",
                 kSmallFile,
                 [](FileImage& file) {
                     smallTable(file);
                     dataPage(file, 7, kDefinitionPage, {longRow(70)});
                     file.page(7)[0] = kIndexLeafPage;
                 },
                 inlineMap(0, {kDefinitionPage, 4, 7}),
                 {40}},
        WalkCase{"no_page_from_an_empty_map", kSmallFile, smallTable, Bytes{}, {}},
        WalkCase{"no_page_from_an_inline_map_shorter_than_its_header",
                 kSmallFile,
                 smallTable,
                 Bytes{jet::kUsageMapInline, 3},
                 {}},
        // The first page past the file's end: nothing is read from there (it cannot be).
        WalkCase{"a_page_outside_the_file_ends_the_walk",
                 kSmallFile,
                 smallTable,
                 inlineMap(0, {3, static_cast<std::uint32_t>(kSmallFile)}),
                 {30, 31}},
        WalkCase{"a_reference_map_through_its_bitmap_page",
                 kSmallFile,
                 [](FileImage& file) {
                     smallTable(file);
                     bitmapPage(file, 7, 0, {3, 5, 6});
                 },
                 referenceMap({7}),
                 {30, 31, 50}},
        WalkCase{"a_reference_map_entry_covers_its_own_pages",
                 kLargeFile,
                 [](FileImage& file) {
                     smallTable(file);
                     bitmapPage(file, 7, 0, {4});
                     bitmapPage(file, 1, 1, {kFarPage});
                     tablePage(file, kFarPage, 1);
                 },
                 referenceMap({7, 1}),
                 {40, kFarPage * 10}},
        WalkCase{"a_zero_reference_map_entry_is_passed_over",
                 kLargeFile,
                 [](FileImage& file) {
                     smallTable(file);
                     bitmapPage(file, 1, 1, {kFarPage});
                     tablePage(file, kFarPage, 1);
                 },
                 referenceMap({0, 1}),
                 {kFarPage * 10}},
        // The structural check refuses such a map (libmdb would fall back to reading
        // every page); the locator only has to stop there.
        WalkCase{"a_bitmap_page_outside_the_file_ends_the_walk",
                 kLargeFile,
                 [](FileImage& file) {
                     smallTable(file);
                     bitmapPage(file, 1, 1, {kFarPage});
                     tablePage(file, kFarPage, 1);
                 },
                 referenceMap({static_cast<std::uint32_t>(kLargeFile) + 10, 1}),
                 {}}),
    [](const testing::TestParamInfo<WalkCase>& shown) { return shown.param.what; });

INSTANTIATE_TEST_SUITE_P(
    RowsOfAPage, RowLocatorWalk,
    testing::Values(
        // libmdb skips the rows whose entry has 0x4000 (the engine sets both flags to delete).
        WalkCase{"not_a_row_flagged_0x4000_but_one_flagged_only_0x8000",
                 kSmallFile,
                 [](FileImage& file) {
                     tablePage(file, 3, 4);
                     setEntry(file, 3, 1, entryOf(file, 3, 1) | jet::kRowFlagOverflow);
                     setEntry(file, 3, 2,
                              entryOf(file, 3, 2) | jet::kRowFlagOverflow | jet::kRowFlagDeleted);
                     setEntry(file, 3, 3, entryOf(file, 3, 3) | jet::kRowFlagDeleted);
                 },
                 inlineMap(0, {3}),
                 {30, 33}},
        WalkCase{"not_an_empty_row",
                 kSmallFile,
                 [](FileImage& file) {
                     tablePage(file, 3, 2);
                     setEntry(file, 3, 1, entryOf(file, 3, 0));
                 },
                 inlineMap(0, {3}),
                 {30}},
        WalkCase{"not_a_row_starting_after_its_end",
                 kSmallFile,
                 [](FileImage& file) {
                     tablePage(file, 3, 2);
                     setEntry(file, 3, 1, jet::kPageSize - 1);
                 },
                 inlineMap(0, {3}),
                 {30}},
        // Row 0 then starts past the page, and row 1 ends there.
        WalkCase{"not_a_row_outside_the_page",
                 kSmallFile,
                 [](FileImage& file) {
                     tablePage(file, 3, 3);
                     setEntry(file, 3, 0, jet::kPageSize + 256);
                 },
                 inlineMap(0, {3}),
                 {32}},
        // Rows 1 to 1000 are empty, so row 1001 is a sound row the reader never looks at.
        WalkCase{"no_row_above_1000",
                 kSmallFile,
                 [](FileImage& file) {
                     tablePage(file, 3, 1);
                     setRowCount(file, 3, 1002);
                     for (std::uint32_t r = 1; r <= 1000; ++r)
                         setEntry(file, 3, r, entryOf(file, 3, 0));
                     const Bytes far = longRow(999);
                     const std::size_t start = entryOf(file, 3, 0) - far.size();
                     std::copy(far.begin(), far.end(),
                               file.page(3).begin() + static_cast<std::ptrdiff_t>(start));
                     setEntry(file, 3, 1001, static_cast<std::uint16_t>(start));
                 },
                 inlineMap(0, {3}),
                 {30}},
        // libmdb checks the row count before row 0 on the table's first data page only: a later
        // page's row 0 is read though the page counts none. The definition page before them is
        // no data page and does not count as the first.
        WalkCase{"row_0_of_a_later_page_that_counts_none",
                 kSmallFile,
                 [](FileImage& file) {
                     smallTable(file);
                     setRowCount(file, 3, 0);
                     setRowCount(file, 4, 0);
                 },
                 inlineMap(0, {kDefinitionPage, 3, 4}),
                 {40}},
        WalkCase{"an_unreadable_row_stops_the_walk_as_damage",
                 kSmallFile,
                 [](FileImage& file) {
                     smallTable(file);
                     dataPage(file, 4, kDefinitionPage, {longRow(40), kUnreadableRow, longRow(42)});
                 },
                 inlineMap(0, {3, 4, 5}),
                 {30, 31, 40},
                 true},
        WalkCase{"an_unreadable_row_is_damage_when_flagged_only_0x8000",
                 kSmallFile,
                 [](FileImage& file) {
                     dataPage(file, 3, kDefinitionPage, {longRow(30), kUnreadableRow});
                     setEntry(file, 3, 1, entryOf(file, 3, 1) | jet::kRowFlagDeleted);
                 },
                 inlineMap(0, {3}),
                 {30},
                 true},
        WalkCase{"an_unreadable_row_flagged_0x4000_is_not_read",
                 kSmallFile,
                 [](FileImage& file) {
                     dataPage(file, 3, kDefinitionPage, {longRow(30), kUnreadableRow});
                     setEntry(file, 3, 1, entryOf(file, 3, 1) | jet::kRowFlagOverflow);
                 },
                 inlineMap(0, {3}),
                 {30}}),
    [](const testing::TestParamInfo<WalkCase>& shown) { return shown.param.what; });

// Rows come one at a time: the first is there before the page with the unreadable one is looked
// at, and after the walk stops it stays stopped.
TEST(RowLocator, HandsOutOneRowAtATimeAndStaysStopped) {
    FileImage file(kSmallFile);
    tablePage(file, 3, 1);
    dataPage(file, 4, kDefinitionPage, {longRow(40), kUnreadableRow});
    const Bytes map = inlineMap(0, {3, 4});
    jet::PageSource pages(file.bytes(), 0);
    jet::RowLocator locator({pages, kDefinitionPage, map, kOneLong, false});

    const auto first = locator.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 3u);
    EXPECT_EQ(first->start, jet::kPageSize - longRow(30).size());
    EXPECT_EQ(first->size, longRow(30).size());
    EXPECT_EQ(locator.rowNumber(), 0u);
    ASSERT_EQ(locator.fields().fields.size(), 1u);
    EXPECT_FALSE(locator.fields().fields[0].null);
    EXPECT_EQ(locator.fields().fields[0].start, first->start + 2u);
    EXPECT_FALSE(locator.damage());

    const auto second = locator.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 4u);
    EXPECT_FALSE(locator.damage());

    EXPECT_FALSE(locator.next());
    ASSERT_TRUE(locator.damage());
    EXPECT_EQ(locator.rowNumber(), 1u) << "the unreadable row's number on its page";
    EXPECT_FALSE(locator.next());
    EXPECT_TRUE(locator.damage());
}

TEST(RowLocator, StaysAtTheEndAfterTheLastRow) {
    FileImage file(kSmallFile);
    smallTable(file);
    const Bytes map = inlineMap(0, {5});
    jet::PageSource pages(file.bytes(), 0);
    jet::RowLocator locator({pages, kDefinitionPage, map, kOneLong, false});
    ASSERT_TRUE(locator.next());
    EXPECT_FALSE(locator.next());
    EXPECT_FALSE(locator.next());
    EXPECT_FALSE(locator.damage());
}

// ---------------------------------------------------------------------------------------------
// A table's walk cut into runs, which the structural check walks side by side: the runs' rows, one
// run after the other, are the rows of the whole walk, wherever the cuts fall. What a run has to
// carry over from the pages before it is whether a data page of the table came first: on every
// data page but the table's first, the reader tries row 0 even when the page counts no rows.

constexpr std::uint32_t kUserDefinitionPage = 3; // our writer puts the first user table here

// The data pages of the writer's one table, in page order.
std::vector<std::uint32_t> dataPages(const Bytes& file) {
    std::vector<std::uint32_t> pages;
    for (std::uint32_t p = 1; p < file.size() / jet::kPageSize; ++p)
        if (file[p * jet::kPageSize] == jet::kPageData &&
            jet::readU32(file, p * jet::kPageSize + jet::kDataOwnerOffset) == kUserDefinitionPage)
            pages.push_back(p);
    return pages;
}

void countNoRows(Bytes& file, std::uint32_t page) {
    jet::writeU16(file, page * jet::kPageSize + jet::kDataRowCountOffset, 0);
}

void giveToAnotherTable(Bytes& file, std::uint32_t page) {
    jet::writeU32(file, page * jet::kPageSize + jet::kDataOwnerOffset, kUserDefinitionPage + 1);
}

struct Layout {
    const char* name;
    std::function<void(Bytes&, const std::vector<std::uint32_t>& dataPages)> change;
};
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

const Layout kLayouts[] = {
    {"as_written", [](Bytes&, const auto&) {}},
    {"first_data_page_counts_no_rows",
     [](Bytes& f, const auto& pages) { countNoRows(f, pages[0]); }},
    {"later_data_pages_count_no_rows",
     [](Bytes& f, const auto& pages) {
         countNoRows(f, pages[1]);
         countNoRows(f, pages[4]);
     }},
    {"first_mapped_page_is_another_tables",
     [](Bytes& f, const auto& pages) {
         giveToAnotherTable(f, pages[0]);
         countNoRows(f, pages[1]);
         countNoRows(f, pages[2]);
     }},
};

using Row = std::tuple<std::uint32_t, std::uint16_t, std::uint16_t>;

class WalkRuns : public ::testing::TestWithParam<std::tuple<Layout, std::size_t>> {};

TEST_P(WalkRuns, TogetherGiveTheRowsOfTheWholeWalk) {
    const auto& [layout, pagesPerRun] = GetParam();
    const jet::Table table = ename::fuzz::nameTable("enamem", 600);
    Bytes file = jet::writeDatabase({table}, {"", 0, 45000.5});
    const auto pages = dataPages(file);
    ASSERT_GE(pages.size(), 6u);
    layout.change(file, pages);

    // The owned-pages map, as the definition names it, and the columns as the writer lays out
    // the three variable ones.
    const auto [mapPage, mapRow] = jet::decodeRowPointer(
        jet::readU32(file, kUserDefinitionPage * jet::kPageSize + jet::kTdefOwnedMapOffset));
    jet::PageSource source(file, 0);
    const auto mapExtent = source.findRow(mapPage, mapRow);
    ASSERT_TRUE(mapExtent);
    const auto map = source.page(mapPage).subspan(mapExtent->start, mapExtent->size());
    const auto variable = [](std::uint16_t number, jet::ColumnType type) {
        return jet::ColumnPlace{number, false, 0, 0, number, static_cast<std::uint8_t>(type)};
    };
    const std::vector<jet::ColumnPlace> columns{variable(0, jet::ColumnType::Text),
                                                variable(1, jet::ColumnType::Text),
                                                variable(2, jet::ColumnType::Memo)};

    const jet::TableWalk walk{source, kUserDefinitionPage, map, columns, true};
    const auto rowsOf = [&](jet::WalkRun run) {
        std::vector<Row> rows;
        jet::RowLocator locator(walk, run);
        while (const auto row = locator.next())
            rows.emplace_back(row->page, row->start, row->size);
        EXPECT_FALSE(locator.damage());
        return rows;
    };
    const auto whole = rowsOf({});
    ASSERT_FALSE(whole.empty());
    const auto runs = jet::splitWalk(walk, pagesPerRun);
    EXPECT_EQ(runs.size(), (pages.size() + pagesPerRun - 1) / pagesPerRun);
    std::vector<Row> joined;
    for (const auto& run : runs) {
        const auto rows = rowsOf(run);
        joined.insert(joined.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(joined, whole);
}

INSTANTIATE_TEST_SUITE_P(Cuts, WalkRuns,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values(std::size_t{1}, std::size_t{2},
                                                              std::size_t{3}, std::size_t{1000})),
                         [](const auto& testParam) {
                             return std::string(std::get<0>(testParam.param).name) + "_" +
                                    std::to_string(std::get<1>(testParam.param)) + "_pages";
                         });

} // namespace
