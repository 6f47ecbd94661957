// The rows the walk shows, without a database: what the build's arrangement of the name lists
// relies on. Submits against a real table must show the same rows (name_picker_test).

#include "picker/walk.h"
#include "picker/walk_reach.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <set>

namespace {

using ename::picker::rowsInOrderOfFirstShow;
using ename::picker::ShownRows;
using Rows = std::vector<std::size_t>;

TEST(ShownRows, FirstSubmitsOfALongTableShowTheKnownRows) {
    ename::picker::ShownRows walk(1000);
    EXPECT_EQ(walk.nextSubmit(), (Rows{0, 3, 89, 109, 136, 203, 234, 250, 287, 329}));
    EXPECT_EQ(walk.nextSubmit(), (Rows{8, 55, 62, 146, 151, 180, 271, 307, 384, 416}));
    EXPECT_EQ(walk.nextSubmit(), (Rows{69, 153, 224, 254, 270, 302, 348, 372, 454, 481}));
}

TEST(ShownRows, StopsAtTheLastRowOfShortTables) {
    EXPECT_EQ(ename::picker::ShownRows(100).nextSubmit(),
              (Rows{0, 3, 89, 99, 99, 99, 99, 99, 99, 99}));
    EXPECT_EQ(ename::picker::ShownRows(1).nextSubmit(), Rows(10, 0));
    EXPECT_EQ(ename::picker::ShownRows(0).nextSubmit(), Rows{});
}

struct FirstShowCase {
    std::size_t rows;
    Rows firstRows; // the start of the order
};
void PrintTo(const FirstShowCase& c, std::ostream* out) {
    *out << c.rows << " rows";
}

class FirstShowOrder : public ::testing::TestWithParam<FirstShowCase> {};

TEST_P(FirstShowOrder, IsEveryRowOnceStartingWithTheFirstSubmitsRows) {
    const auto& c = GetParam();
    const Rows order = ename::picker::rowsInOrderOfFirstShow(c.rows, 100000);
    Rows sorted = order;
    std::sort(sorted.begin(), sorted.end());
    Rows all(c.rows);
    std::iota(all.begin(), all.end(), std::size_t{0});
    EXPECT_EQ(sorted, all);
    ASSERT_GE(order.size(), c.firstRows.size());
    EXPECT_EQ(Rows(order.begin(), order.begin() + static_cast<long>(c.firstRows.size())),
              c.firstRows);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FirstShowOrder,
    ::testing::Values(FirstShowCase{0, {}}, FirstShowCase{1, {0}},
                      // The last row comes third: the third move of the first submit passes it.
                      FirstShowCase{12, {0, 3, 11, 8, 5, 1, 9, 6, 2, 4, 7, 10}},
                      FirstShowCase{745, {0, 3, 89, 109, 136, 203, 234, 250, 287, 329, 8, 55}},
                      FirstShowCase{2000, {0, 3, 89, 109, 136, 203, 234, 250, 287, 329, 8}}),
    [](const auto& testParam) { return std::to_string(testParam.param.rows) + "Rows"; });

// The bundled lists are kept to these sizes so that every name can be seen.
class EveryRowShown : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryRowShown, WithinTheFirstHundredThousandSubmits) {
    ename::picker::ShownRows walk(GetParam());
    std::set<std::size_t> shown;
    for (int s = 0; s < 100000; ++s) {
        for (const auto row : walk.nextSubmit())
            shown.insert(row);
    }
    EXPECT_EQ(shown.size(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryRowShown, ::testing::Values(700u, 745u, 772u),
                         [](const auto& testParam) {
                             return std::to_string(testParam.param) + "Rows";
                         });

TEST(FirstShowOrder, EndsWithTheRowsNeverShownInTableOrder) {
    const Rows order = ename::picker::rowsInOrderOfFirstShow(2000, 100000);
    Rows tail(order.end() - 1000, order.end());
    Rows expected(1000);
    std::iota(expected.begin(), expected.end(), std::size_t{1000});
    EXPECT_EQ(tail, expected);
}

TEST(EveryRowShown, NotForAMuchLongerTable) {
    ename::picker::ShownRows walk(1140);
    std::size_t farthest = 0;
    for (int s = 0; s < 100000; ++s) {
        const auto rows = walk.nextSubmit();
        farthest = std::max(farthest, rows.back());
    }
    EXPECT_LT(farthest, 1139u);
}

// Lengths around the walk's reach: the rows a table wastes, and how often its last row comes up.
struct ReachCase {
    std::size_t rows;
    std::size_t neverShown;
    std::optional<std::size_t> firstNeverShown;
    int endingOnLastRow; // of 100 000 submits
};
void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.rows << " rows";
}

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, CountsWastedRowsAndSubmitsEndingOnTheLastRow) {
    const ReachCase& c = GetParam();
    const auto reach = ename::picker::walkReach(c.rows);
    EXPECT_EQ(reach.submits, ename::picker::kReachSubmits);
    EXPECT_EQ(reach.neverShown, c.neverShown);
    EXPECT_EQ(reach.firstNeverShown, c.firstNeverShown);
    EXPECT_EQ(reach.submitsEndingOnLastRow, c.endingOnLastRow);
}

// Figures measured on the program itself before this count existed: from a start, 100 000
// submits reach every row up to 772 and none past it, so a table of 1 139 rows wastes 328; a
// table of 1 or 50 rows ends every submit on its last row.
INSTANTIATE_TEST_SUITE_P(
    TableLengths, Reach,
    ::testing::Values(ReachCase{0, 0, std::nullopt, 0}, ReachCase{1, 0, std::nullopt, 100000},
                      ReachCase{50, 0, std::nullopt, 100000}, ReachCase{772, 0, std::nullopt, 65},
                      ReachCase{900, 89, 773, 0}, ReachCase{1139, 328, 773, 0}),
    [](const testing::TestParamInfo<ReachCase>& shown) {
        return std::to_string(shown.param.rows) + "Rows";
    });

TEST(Reach, AgreesWithTheRowsTheWalkShows) {
    // The same walk, followed by hand: every row it shows within the submits is reached.
    for (const std::size_t rows : {3u, 120u, 800u}) {
        const auto reach = ename::picker::walkReach(rows, 2000);
        ename::picker::ShownRows walk(rows);
        std::set<std::size_t> shown;
        int endingOnLast = 0;
        for (int s = 0; s < 2000; ++s) {
            const auto picks = walk.nextSubmit();
            shown.insert(picks.begin(), picks.end());
            endingOnLast += picks.back() == rows - 1;
        }
        EXPECT_EQ(reach.neverShown, rows - shown.size()) << rows;
        EXPECT_EQ(reach.submitsEndingOnLastRow, endingOnLast) << rows;
        if (shown.size() < rows) {
            std::size_t first = 0;
            while (shown.contains(first))
                ++first;
            EXPECT_EQ(reach.firstNeverShown, first) << rows;
        }
    }
}

} // namespace
