// enamedb check, run as whoever deploys a name list of their own runs it.

#include "tests/support/case_name.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tsv.h"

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
        CheckCase{
            "an unknown option", [] { return both(700, 700); }, {"--gender", "男"}, 2, {"usage:"}}),
    ename::test::CaseNamedByWhat());

// The names of a submit and the first never shown, one of them holding every byte that would
// split a line or a list: each report keeps one item a line, and its lists split back.
TEST(EnamedbCheckNames, AreWrittenSoThatEveryItemCanBeReadBack) {
    TempDir dir;
    // The first submit shows rows 0, 3 and 89 first; 900 rows leave row 773 never shown.
    const std::vector<std::pair<std::size_t, std::string>> named{
        {0, "Tab\tName"}, {3, "Comma, Name"}, {89, "Line\nBreak\r"}, {773, "Back\\slash,\n"}};
    Tables tables = both(900, 700);
    for (const auto& [row, name] : named)
        tables[0].rows[row][0] = name;
    const auto file = dir / "names.dat";
    writeNameDatabase(file, tables, "pw1");
    std::ofstream(dir / "pw") << "pw1\n";
    const auto check = [&](const std::string& format) {
        return runProcess({enamedbPath(), "check", "--format", format, "--password-file",
                           (dir / "pw").string(), file.string()});
    };

    const auto text = check("text");
    EXPECT_EQ(text.exitCode, 3) << text.err;
    EXPECT_NE(text.out.find("the first of them row 774 (Back\\\\slash,\\n)\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("the first submit after a start shows: Tab\\tName, Comma\\, Name, "
                            "Line\\nBreak\\r, Name"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 11) << text.out;

    const auto tsv = check("tsv");
    EXPECT_EQ(tsv.exitCode, 3) << tsv.err;
    const auto report = enamedb::parseTsv(tsv.out, "report");
    ASSERT_EQ(report.records.size(), 2u);
    const auto at = [&](const char* column) {
        return report.records[0].fields[enamedb::columnIndex(report, column, "report")].value_or(
            "");
    };
    EXPECT_EQ(at("first_never_shown_name"), "Back\\slash,\n");
    // The list's items, split at the bare commas and their escapes undone.
    std::vector<std::string> items{""};
    const std::string list = at("first_submit");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == ',') {
            items.emplace_back();
        } else if (list[i] == '\\') {
            ASSERT_LT(i + 1, list.size()) << list;
            const char escaped = list[++i];
            items.back() += escaped == 't'   ? '\t'
                            : escaped == 'n' ? '\n'
                            : escaped == 'r' ? '\r'
                                             : escaped;
        } else {
            items.back() += list[i];
        }
    }
    ASSERT_EQ(items.size(), 10u) << list;
    EXPECT_EQ(items[0], "Tab\tName");
    EXPECT_EQ(items[1], "Comma, Name");
    EXPECT_EQ(items[2], "Line\nBreak\r");
}

TEST(EnamedbCheckUsage, NeedsExactlyOneFile) {
    EXPECT_EQ(runProcess({enamedbPath(), "check"}).exitCode, 2);
    EXPECT_EQ(runProcess({enamedbPath(), "check", "a.dat", "b.dat"}).exitCode, 2);
}

} // namespace
} // namespace ename::test
