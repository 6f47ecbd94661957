// enamedb arrange, run as the build runs it: a list's rows in the order the walk shows the most
// common names first.

#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"
#include "tools/name_popularity.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace ename::test {
namespace {

// The first field of every line after the header.
std::vector<std::string> namesOf(const std::string& tsv) {
    std::vector<std::string> names;
    std::istringstream in(tsv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// Twelve names: on a table this short the walk first shows rows 0, 3, 11, 8, 5, 1, 9, 6, 2, 4, 7
// and 10, in that order, so the most common name goes to row 0, the next to row 3, and so on.
constexpr const char* kList = "name\tlanguage\tmean\n"
                              "Ada\t日耳曼语\t高贵的（艾达）\n"
                              "Beth\t希伯来语\t伊丽莎白的昵称（贝丝）\n"
                              "Cleo\t希腊语\t荣耀（克利奥）\n"
                              "Dana\t英语\t\n"
                              "Eve\t希伯来语\t生命（伊芙）\n"
                              "Faye\t英语\t仙子（费伊）\n"
                              "Gwen\t威尔士语\t白色的（格温）\n"
                              "Hope\t英语\t希望（霍普）\n"
                              "Iris\t希腊语\t彩虹（艾丽丝）\n"
                              "Jordan\t希伯来语\t向下流（乔丹）\n"
                              "Kate\t希腊语\t凯瑟琳的昵称（凯特）\n"
                              "Zoë\t希腊语\t生命（佐伊）\n";

// Counts spell names without accents; Cleo and Hope are not counted at all.
constexpr const char* kCounts = "name\tsex\tbirths\n"
                                "Kate\tF\t1000\n"
                                "Beth\tF\t900\n"
                                "Iris\tF\t800\n"
                                "Eve\tF\t700\n"
                                "Zoe\tF\t600\n"
                                "Dana\tF\t300\n"
                                "Faye\tF\t300\n"
                                "Jordan\tF\t200\n"
                                "Gwen\tF\t100\n"
                                "Ada\tF\t50\n"
                                "Jordan\tM\t9000\n"
                                "Dana\tM\t5000\n";

class EnamedbArrange : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        writeText(dir / "list.tsv", kList);
        writeText(dir / "counts.tsv", kCounts);
    }
    ProcessResult arrange(const std::string& sex, const std::string& counts = "counts.tsv") {
        return runProcess({enamedbPath(), "arrange", "--popularity", (dir / counts).string(),
                           "--sex", sex, (dir / "list.tsv").string(), (dir / "out.tsv").string()});
    }
};

struct SexCase {
    const char* sex;
    std::vector<std::string> stored;
};
void PrintTo(const SexCase& c, std::ostream* out) {
    *out << c.sex;
}

class ArrangeBySex : public EnamedbArrange, public ::testing::WithParamInterface<SexCase> {};

TEST_P(ArrangeBySex, StoresTheMostCommonNamesWhereTheWalkShowsThemFirst) {
    const auto r = arrange(GetParam().sex);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string out = readText(dir / "out.tsv");
    EXPECT_TRUE(out.starts_with("name\tlanguage\tmean\n"));
    EXPECT_EQ(namesOf(out), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Sexes, ArrangeBySex,
    ::testing::Values(
        // Dana and Faye tie and keep the list's order; the uncounted Cleo and Hope come last.
        SexCase{"F",
                {"Kate", "Dana", "Gwen", "Beth", "Ada", "Zoë", "Jordan", "Cleo", "Eve", "Faye",
                 "Hope", "Iris"}},
        // Only Jordan and Dana are counted for boys; the rest keep the list's order.
        SexCase{"M",
                {"Jordan", "Eve", "Hope", "Dana", "Iris", "Cleo", "Gwen", "Kate", "Beth", "Faye",
                 "Zoë", "Ada"}}),
    [](const auto& testParam) { return std::string(testParam.param.sex); });

TEST_F(EnamedbArrange, KeepsEveryRowWhole) {
    ASSERT_EQ(arrange("F").exitCode, 0);
    const std::string out = readText(dir / "out.tsv");
    std::multiset<std::string> before, after;
    std::istringstream a(kList), b(out);
    for (std::string line; std::getline(a, line);)
        before.insert(line);
    for (std::string line; std::getline(b, line);)
        after.insert(line);
    EXPECT_EQ(before, after);
}

TEST_F(EnamedbArrange, TheBuiltDatabaseShowsTheMostCommonNamesFirst) {
    ASSERT_EQ(arrange("F").exitCode, 0);
    writeText(dir / "pw", "arrange-test\n");
    const auto built =
        runProcess({enamedbPath(), "build", "--password-file", (dir / "pw").string(),
                    (dir / "db.dat").string(), "enamef=" + (dir / "out.tsv").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const auto pick = runProcess({enamedbPath(), "pick", "--password-file", (dir / "pw").string(),
                                  "--gender", "女", (dir / "db.dat").string()});
    ASSERT_EQ(pick.exitCode, 0) << pick.err;
    // Rows 0, 3 and then the last row eight times.
    std::string expected = "Kate\n起源：希腊语\n解释：凯瑟琳的昵称（凯特）\n"
                           "Beth\n起源：希伯来语\n解释：伊丽莎白的昵称（贝丝）\n";
    for (int i = 0; i < 8; ++i)
        expected += "Iris\n起源：希腊语\n解释：彩虹（艾丽丝）\n";
    EXPECT_EQ(pick.out, expected);
}

struct BadCounts {
    const char* label;
    const char* counts;
    const char* message;
};
void PrintTo(const BadCounts& c, std::ostream* out) {
    *out << c.label;
}

class ArrangeWithBadCounts : public EnamedbArrange,
                             public ::testing::WithParamInterface<BadCounts> {};

TEST_P(ArrangeWithBadCounts, FailsNamingTheLineAndWritesNothing) {
    writeText(dir / "bad.tsv", GetParam().counts);
    const auto r = arrange("F", "bad.tsv");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tsv"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArrangeWithBadCounts,
    ::testing::Values(
        BadCounts{"NotANumber", "name\tsex\tbirths\nAda\tF\t12a\n", "bad.tsv:2: '12a' is not"},
        BadCounts{"Negative", "name\tsex\tbirths\nAda\tF\t-3\n", "bad.tsv:2: '-3' is not"},
        BadCounts{"UnknownSex", "name\tsex\tbirths\nAda\tX\t3\n", "bad.tsv:2: sex is M or F"},
        BadCounts{"CountedTwice", "name\tsex\tbirths\nZoë\tF\t3\nZoe\tF\t4\n",
                  "bad.tsv:3: 'Zoe' is counted twice"},
        BadCounts{"NoBirthsColumn", "name\tsex\nAda\tF\n", "bad.tsv:1: no column 'births'"}),
    [](const auto& testParam) { return std::string(testParam.param.label); });

TEST_F(EnamedbArrange, RefusesAnUnknownSexAndMissingOptions) {
    EXPECT_EQ(arrange("W").exitCode, 2);
    const auto r = runProcess({enamedbPath(), "arrange", "--sex", "F", (dir / "list.tsv").string(),
                               (dir / "out.tsv").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--popularity"), std::string::npos) << r.err;
}

struct KeyCase {
    const char* name;
    const char* key;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.key;
}

class PopularityKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PopularityKey, IsTheNamesLettersWithoutAccents) {
    EXPECT_EQ(enamedb::popularityKey(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Names, PopularityKey,
                         ::testing::Values(KeyCase{"Mary", "mary"}, KeyCase{"Zoë", "zoe"},
                                           KeyCase{"Renée", "renee"}, KeyCase{"Chloé", "chloe"},
                                           KeyCase{"Mary-Jane", "maryjane"},
                                           KeyCase{"D'Arcy", "darcy"}, KeyCase{"Łucja", "lucja"},
                                           KeyCase{"Žofia", "zofia"}, KeyCase{"Søren", "soren"},
                                           KeyCase{"Ñuño", "nuno"}),
                         [](const auto& testParam) { return std::string(testParam.param.key); });

} // namespace
} // namespace ename::test
