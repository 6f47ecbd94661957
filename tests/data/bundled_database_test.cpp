// The database the build bundles holds exactly the name lists, and the walk over it shows
// different names.

#include "database_fixture.h"
#include "run_process.h"
#include "tsv.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using ename::test::runProcess;

struct List {
    const char* table;
    const char* gender;
};
void PrintTo(const List& list, std::ostream* out) { *out << list.table; }

class BundledDatabase : public ::testing::TestWithParam<List> {
protected:
    enamedb::TsvFile list() const {
        return enamedb::readTsvFile(std::string(ENAME_DATA_DIR) + "/" + GetParam().table + ".tsv");
    }
};

TEST_P(BundledDatabase, HoldsExactlyTheRowsOfItsList) {
    const auto tsv = list();
    const auto exported = ename::test::mdbExport(ENAME_BUNDLED_DATABASE, GetParam().table);
    ASSERT_EQ(exported.size(), tsv.records.size() + 1);
    EXPECT_EQ(exported[0], tsv.header);
    for (std::size_t r = 0; r < tsv.records.size(); ++r) {
        std::vector<std::string> expected;
        for (const auto& field : tsv.records[r].fields)
            expected.push_back(field.value_or(""));
        ASSERT_EQ(exported[r + 1], expected) << "line " << tsv.records[r].line;
    }
}

TEST_P(BundledDatabase, ThreeSubmitsShowThirtyDifferentNamesBeforeTheLastRow) {
    const auto tsv = list();
    const auto pick = runProcess({ename::test::enamedbPath(), "pick", ENAME_BUNDLED_DATABASE,
                                  "--gender", GetParam().gender, "--submits", "3"});
    ASSERT_EQ(pick.exitCode, 0) << pick.err;
    // Each pick is a name line and two prefixed lines; a blank line parts the submits.
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < pick.out.size()) {
        const auto end = pick.out.find('\n', start);
        const std::string line = pick.out.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && !line.starts_with("起源：") && !line.starts_with("解释："))
            names.insert(line);
    }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_FALSE(names.contains(*tsv.records.back().fields[0]));
}

INSTANTIATE_TEST_SUITE_P(Lists, BundledDatabase,
                         ::testing::Values(List{"enamem", "男"}, List{"enamef", "女"}),
                         [](const auto& testParam) { return std::string(testParam.param.table); });

} // namespace
