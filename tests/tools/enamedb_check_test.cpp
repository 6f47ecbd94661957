// enamedb check, run as whoever deploys a name list of their own runs it.

#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace ename::test {
namespace {

namespace fs = std::filesystem;
using Tables = std::vector<jet::Table>;

struct CheckCase {
    const char* what;
    std::function<Tables()> tables;
    std::vector<std::string> arguments; // before the database file
    int exitCode;
    std::vector<std::string> said; // each must be in the output (or the error for exit 1 and 2)
};
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.what;
}

Tables both(int maleRows, int femaleRows) {
    return {nameTable("enamem", maleRows), nameTable("enamef", femaleRows)};
}

class EnamedbCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    TempDir dir;
};

TEST_P(EnamedbCheck, ReportsWhatTheProgramWillMakeOfTheFile) {
    const CheckCase& c = GetParam();
    const auto file = dir / "names.dat";
    writeNameDatabase(file, c.tables(), "pw1");
    std::ofstream(dir / "pw") << "pw1\n";
    std::ofstream(dir / "wrong") << "pw2\n";
    std::vector<std::string> args{enamedbPath(), "check"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    if (std::find(args.begin(), args.end(), "--password-file") == args.end())
        args.insert(args.end(), {"--password-file", (dir / "pw").string()});
    else
        std::replace(args.begin(), args.end(), std::string("WRONG"), (dir / "wrong").string());
    args.push_back(file.string());
    const auto run = runProcess(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& text = c.exitCode == 1 || c.exitCode == 2 ? run.out + run.err : run.out;
    for (const auto& expected : c.said)
        EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected << "\n"
                                                          << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbCheck,
    ::testing::Values(
        CheckCase{"both tables within the walk's reach",
                  [] { return both(772, 760); },
                  {},
                  0,
                  {"enamem: 772 rows", "enamef: 760 rows",
                   "rows never shown in the first 100000 submits after a start: none",
                   "the first submit after a start shows: Name0000, Name0003, Name0089",
                   "the program can use this file fully"}},
        CheckCase{"900 rows: the rows past the reach are named",
                  [] { return both(900, 700); },
                  {},
                  3,
                  {"enamem: 900 rows",
                   "rows never shown in the first 100000 submits after a start: 89, the first of "
                   "them row 774 (Name0773)",
                   "some rows are never shown"}},
        CheckCase{"50 rows: every submit ends on the last row",
                  [] { return both(772, 50); },
                  {},
                  3,
                  {"enamef: 50 rows", "submits that end on the last row: 100.00 %"}},
        CheckCase{"a column spelled otherwise is the program's column",
                  [] {
                      Tables tables = both(760, 760);
                      tables[0].columns[2].name = "MEAN";
                      return tables;
                  },
                  {},
                  0,
                  {"name, language, mean, all present"}},
        CheckCase{
            "no mean column",
            [] {
                return Tables{withoutColumn(nameTable("enamem", 800), "mean"),
                              nameTable("enamef", 700)};
            },
            {},
            1,
            {"missing: mean (the first submit would fail)", "the program would fail on this file"}},
        CheckCase{"no enamef table",
                  [] { return Tables{nameTable("enamem", 700)}; },
                  {},
                  1,
                  {"enamef: cannot be read: ", "“enamef”", "the program would fail"}},
        CheckCase{"the wrong password",
                  [] { return both(700, 700); },
                  {"--password-file", "WRONG"},
                  1,
                  {"密码无效"}},
        CheckCase{"the rows as TSV",
                  [] { return both(900, 50); },
                  {"--format", "tsv"},
                  3,
                  {"table\topens\tmissing_columns\trows\tnever_shown\tfirst_never_shown_row\t"
                   "first_never_shown_name\tlast_row_share\tfirst_submit\n",
                   "enamem\tyes\t\t900\t89\t774\tName0773\t0.00000\tName0000,Name0003,",
                   "enamef\tyes\t\t50\t0\t\t\t1.00000\t"}},
        CheckCase{"an unknown format",
                  [] { return both(700, 700); },
                  {"--format", "xml"},
                  2,
                  {"--format takes text or tsv"}},
        CheckCase{"an unknown option",
                  [] { return both(700, 700); },
                  {"--gender", "男"},
                  2,
                  {"usage:"}}));

TEST(EnamedbCheckUsage, NeedsExactlyOneFile) {
    EXPECT_EQ(runProcess({enamedbPath(), "check"}).exitCode, 2);
    EXPECT_EQ(runProcess({enamedbPath(), "check", "a.dat", "b.dat"}).exitCode, 2);
}

} // namespace
} // namespace ename::test
