// The row crack on rows laid out by hand at the end of a page, one rule of the layout per case.

#include "jet/jet_row_crack.h"
#include "jet/little_endian.h"
#include "tests/support/case_name.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using jet::ColumnPlace;
using jet::ColumnType;

constexpr auto kLong = static_cast<std::uint8_t>(ColumnType::Long);
constexpr auto kText = static_cast<std::uint8_t>(ColumnType::Text);
constexpr auto kComplex = static_cast<std::uint8_t>(ColumnType::Complex);

// A Long Integer (number 0, fixed) and a Text column (number 1, variable slot 0).
const std::vector<ColumnPlace> kLongAndText{{0, true, 0, 4, 0, kLong}, {1, false, 0, 0, 0, kText}};

// The row: column count 2, the Long 42, four bytes of text, the text's end and start offsets,
// the variable count 1 and a null mask with both columns set.
std::vector<std::uint8_t> longAndTextRow() {
    return {2, 0, 42, 0, 0, 0, 'a', 0, 'b', 0, 10, 0, 6, 0, 1, 0, 0b11};
}

struct Placed {
    std::array<std::uint8_t, jet::kPageSize> page{};
    jet::RowExtent extent;
};

Placed atPageEnd(const std::vector<std::uint8_t>& row) {
    Placed placed;
    placed.extent = {jet::kPageSize - row.size(), jet::kPageSize};
    std::copy(row.begin(), row.end(),
              placed.page.begin() + static_cast<std::ptrdiff_t>(placed.extent.start));
    return placed;
}

TEST(RowCrack, FindsEachValueWhereTheLayoutPutsIt) {
    const Placed placed = atPageEnd(longAndTextRow());
    jet::CrackedRow cracked;
    ASSERT_FALSE(jet::crackRow(placed.page, placed.extent, kLongAndText, true, cracked));
    ASSERT_EQ(cracked.fields.size(), 2u);
    const auto& number = cracked.fields[0];
    EXPECT_FALSE(number.null);
    EXPECT_EQ(number.start, placed.extent.start + 2);
    EXPECT_EQ(jet::readU32(placed.page, number.start), 42u);
    const auto& text = cracked.fields[1];
    EXPECT_FALSE(text.null);
    EXPECT_EQ(text.start, placed.extent.start + 6);
    EXPECT_EQ(text.size, 4u);
}

TEST(RowCrack, AClearMaskBitIsNull) {
    auto row = longAndTextRow();
    row.back() = 0b01;
    const Placed placed = atPageEnd(row);
    jet::CrackedRow cracked;
    ASSERT_FALSE(jet::crackRow(placed.page, placed.extent, kLongAndText, true, cracked));
    EXPECT_FALSE(cracked.fields[0].null);
    EXPECT_TRUE(cracked.fields[1].null);
}

TEST(RowCrack, AColumnTheRowLacksIsNull) {
    // A row written before the text column was added: one column, no variable ones.
    const Placed placed = atPageEnd({1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0b1});
    jet::CrackedRow cracked;
    ASSERT_FALSE(jet::crackRow(placed.page, placed.extent, kLongAndText, true, cracked));
    EXPECT_FALSE(cracked.fields[0].null);
    EXPECT_TRUE(cracked.fields[1].null);
}

struct DamagedRow {
    std::string what;
    std::vector<std::uint8_t> row;
    std::vector<ColumnPlace> columns;
    bool hasVariableColumns;
};

std::vector<std::uint8_t> changed(std::vector<std::uint8_t> row, std::size_t at, std::uint8_t to) {
    row[at] = to;
    return row;
}

void PrintTo(const DamagedRow& c, std::ostream* out) {
    *out << c.what;
}

class RowCrackRefuses : public testing::TestWithParam<DamagedRow> {};

TEST_P(RowCrackRefuses, TheRow) {
    const Placed placed = atPageEnd(GetParam().row);
    jet::CrackedRow cracked;
    EXPECT_TRUE(jet::crackRow(placed.page, placed.extent, GetParam().columns,
                              GetParam().hasVariableColumns, cracked));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowCrackRefuses,
    testing::Values(
        DamagedRow{"shorter than its column count", {2}, kLongAndText, true},
        DamagedRow{"a null mask as long as the row", {255, 255, 0, 0}, kLongAndText, true},
        DamagedRow{"a text end past the row", changed(longAndTextRow(), 10, 40), kLongAndText,
                   true},
        DamagedRow{"a text start after its end", changed(longAndTextRow(), 12, 11), kLongAndText,
                   true},
        DamagedRow{"more variable columns than offsets", changed(longAndTextRow(), 14, 6),
                   kLongAndText, true},
        DamagedRow{"a fixed column past the row",
                   longAndTextRow(),
                   {{0, true, 12, 4, 0, kLong}, {1, false, 0, 0, 0, kText}},
                   true},
        // libmdb reads four bytes of a complex column whatever size its descriptor gives.
        DamagedRow{"a complex value read past the row",
                   {1, 0, 5, 0b1},
                   {{0, true, 0, 1, 0, kComplex}},
                   false}),
    ename::test::CaseNamedByWhat());

TEST(RowCrack, ANullTextStartIsNotLookedAt) {
    auto row = changed(longAndTextRow(), 12, 11);
    row.back() = 0b01;
    const Placed placed = atPageEnd(row);
    jet::CrackedRow cracked;
    EXPECT_FALSE(jet::crackRow(placed.page, placed.extent, kLongAndText, true, cracked));
    EXPECT_TRUE(cracked.fields[1].null);
}

} // namespace
