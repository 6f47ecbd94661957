// A table's walk cut into runs, which the structural check walks side by side: the runs' rows, one
// run after the other, are the rows of the whole walk, wherever the cuts fall. What a run has to
// carry over from the pages before it is whether a data page of the table came first: on every
// data page but the table's first, the reader tries row 0 even when the page counts no rows.

#include "jet/jet_format.h"
#include "jet/jet_page_source.h"
#include "jet/jet_row_pointer.h"
#include "jet/jet_table_rows.h"
#include "jet/jet_writer.h"
#include "jet/little_endian.h"
#include "tests/support/samples/sample_databases.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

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

    const auto rowsOf = [&](jet::WalkRun run) {
        std::vector<Row> rows;
        jet::RowLocator locator(source, kUserDefinitionPage, map, columns, true, run);
        while (const auto row = locator.next())
            rows.emplace_back(row->page, row->start, row->size);
        EXPECT_FALSE(locator.damage());
        return rows;
    };
    const auto whole = rowsOf({});
    ASSERT_FALSE(whole.empty());
    const auto runs = jet::splitWalk(source, kUserDefinitionPage, map, pagesPerRun);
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
