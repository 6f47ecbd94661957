// The long-value reader on a small file whose page 1 holds long-value rows laid out by hand: each
// kind of value, and each way its header or chain can be damaged.

#include "jet/jet_data_page.h"
#include "jet/jet_long_value.h"
#include "jet/little_endian.h"
#include "tests/support/bytes.h"
#include "tests/support/case_name.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using ename::test::Bytes;

constexpr std::uint32_t kPage = 1;

std::uint32_t pointerTo(std::uint8_t row) {
    return jet::encodeRowPointer(kPage, row);
}

// The rows below are made at their full size and then filled: GCC 12 at -O3 warns that growing a
// vector of a few bytes by insert copies out of its bounds (-Warray-bounds, a false alarm).
Bytes chainLink(std::uint32_t next, const std::string& piece) {
    Bytes row(jet::kLongValueLinkSize + piece.size());
    jet::writeU32(row, 0, next);
    std::copy(piece.begin(), piece.end(), row.begin() + jet::kLongValueLinkSize);
    return row;
}

// Page 0 blank; page 1 a long-value page of rows 0: "single", 1: link to 2 + "one ", 2: end of
// chain + "two", 3: link to itself + "loop".
Bytes smallFile() {
    jet::DataPageBuilder page(jet::kLvalPageOwner);
    page.add(Bytes{'s', 'i', 'n', 'g', 'l', 'e'});
    page.add(chainLink(pointerTo(2), "one "));
    page.add(chainLink(0, "two"));
    page.add(chainLink(pointerTo(3), "loop"));
    Bytes file(jet::kPageSize);
    file.insert(file.end(), page.page().begin(), page.page().end());
    return file;
}

Bytes header(std::uint32_t word, std::uint32_t pointer, const std::string& inlineData = "") {
    Bytes stored(jet::kLongValueHeaderSize + inlineData.size());
    jet::writeU32(stored, 0, word);
    jet::writeU32(stored, jet::kLongValuePointerOffset, pointer);
    std::copy(inlineData.begin(), inlineData.end(), stored.begin() + jet::kLongValueHeaderSize);
    return stored;
}

struct LongValueCase {
    std::string what;
    Bytes stored;
    std::optional<std::string> data; // nullopt: damaged
};

void PrintTo(const LongValueCase& c, std::ostream* out) {
    *out << c.what;
}

class LongValue : public testing::TestWithParam<LongValueCase> {};

TEST_P(LongValue, IsReadWholeOrRefused) {
    const Bytes file = smallFile();
    jet::PageSource pages(file, 0);
    const auto data = jet::readLongValue(pages, GetParam().stored);
    ASSERT_EQ(data.has_value(), GetParam().data.has_value());
    if (data) {
        EXPECT_EQ(std::string(data->begin(), data->end()), *GetParam().data);
    }
    // The check that copies nothing agrees with the reader.
    EXPECT_EQ(jet::canReadLongValue(pages, GetParam().stored), GetParam().data.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Values, LongValue,
    testing::Values(
        LongValueCase{"inline", header(jet::kLongValueInlineBit | 5, 0, "kept!"), "kept!"},
        LongValueCase{"inline_empty", header(jet::kLongValueInlineBit, 0), ""},
        // The row's own length counts, not the one the header gives.
        LongValueCase{"single_row", header(jet::kLongValueSingleRowBit | 2, pointerTo(0)),
                      "single"},
        LongValueCase{"chain", header(7, pointerTo(1)), "one two"},
        LongValueCase{"chain_cut_before_a_piece_past_its_length", header(5, pointerTo(1)), "one "},
        LongValueCase{"chain_coming_back_on_itself", header(100, pointerTo(3)), std::nullopt},
        LongValueCase{"single_row_pointing_to_no_row",
                      header(jet::kLongValueSingleRowBit | 2, pointerTo(9)), std::nullopt},
        LongValueCase{"chain_into_a_page_outside_the_file", header(7, jet::encodeRowPointer(5, 0)),
                      std::nullopt},
        LongValueCase{"flags_of_no_known_kind", header(0x20000000u | 4, pointerTo(0)),
                      std::nullopt},
        LongValueCase{"shorter_than_its_header", Bytes{0x80, 0, 0}, std::nullopt}),
    ename::test::CaseNamedByWhat());

} // namespace
