// enamedb's error messages quote what they were given, and stay a line however much that was.

#include "base/quoted_input.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <gtest/gtest.h>

namespace ename::test {
namespace {

namespace fs = std::filesystem;

// Far more than any message may hold; a command-line argument holds at most 128 KiB.
constexpr std::size_t kHugeFile = 20'000'000;
constexpr std::size_t kHugeArgument = 100'000;

struct LongInput {
    const char* what;
    // The input file in.tsv, when the case has one.
    std::string tsv;
    // The arguments after enamedb; IN, COUNTS, DB and DIR stand for paths in the test's folder.
    std::vector<std::string> arguments;
    std::size_t quotedBytes; // the length of the input the message quotes; 0: see below
    std::string said;        // part of the message, after the quoted input
};
void PrintTo(const LongInput& c, std::ostream* out) {
    *out << c.what;
}

class EnamedbQuotesLongInput : public ::testing::TestWithParam<LongInput> {
protected:
    TempDir dir;
};

TEST_P(EnamedbQuotesLongInput, AsAShortStartAndItsLength) {
    const auto& c = GetParam();
    writeText(dir / "pw", "pw1\n");
    if (!c.tsv.empty())
        writeText(dir / "in.tsv", c.tsv);
    writeText(dir / "counts.tsv", "name\tsex\tbirths\n" + std::string(kHugeFile, '7') + "\tF\t1\n");
    writeNameDatabase(dir / "db.dat", {nameTable("enamem", 3)}, "pw1");
    std::vector<std::string> args{enamedbPath()};
    for (std::string a : c.arguments) {
        for (const auto& [placeholder, path] :
             {std::pair<std::string, fs::path>{"IN", dir / "in.tsv"},
              {"COUNTS", dir / "counts.tsv"},
              {"DB", dir / "db.dat"},
              {"PW", dir / "pw"},
              {"DIR", dir.path()}}) {
            if (a.starts_with(placeholder))
                a.replace(0, placeholder.size(), path.string());
            else if (const auto at = a.find("=" + placeholder); at != std::string::npos)
                a.replace(at + 1, placeholder.size(), path.string());
        }
        args.push_back(a);
    }
    const auto r = runProcess(args);
    EXPECT_NE(r.exitCode, 0);
    // A usage error is followed by the usage text; the message is its first line.
    const std::string message = r.err.substr(0, r.err.find('\n'));
    EXPECT_LT(message.size(), 600u) << message.substr(0, 600);
    // 0: the longest argument, as given.
    std::size_t quoted = c.quotedBytes;
    for (const auto& a : args)
        quoted = c.quotedBytes ? quoted : std::max(quoted, a.size());
    const std::string length = "(" + std::to_string(quoted) + " bytes)";
    EXPECT_NE(message.find(length), std::string::npos) << message.substr(0, 600);
    EXPECT_NE(message.find(c.said, message.find(length)), std::string::npos)
        << message.substr(0, 600);
}

const std::vector<std::string> kBuild{"build", "--password-file", "PW", "DIR/out.dat", "t=IN"};

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbQuotesLongInput,
    ::testing::Values(
        LongInput{"column_name", std::string(kHugeFile, 'n') + "\nA\n", kBuild, kHugeFile,
                  "longer than 64 characters"},
        LongInput{"column_type", std::string(kHugeFile, 'n') + ":float\n1\n", kBuild, kHugeFile + 6,
                  ""},
        LongInput{"column_of_a_bad_value", std::string(kHugeFile, 'c') + ":long\nx\n", kBuild,
                  kHugeFile, ": 'x' is not a Long Integer"},
        LongInput{"long_integer", "n:long\n" + std::string(kHugeFile, '1') + "x\n", kBuild,
                  kHugeFile + 1, "is not a Long Integer"},
        LongInput{"yes_no", "b:yesno\n" + std::string(kHugeFile, 'y') + "\n", kBuild, kHugeFile,
                  "is not a Yes/No value"},
        LongInput{"table_name",
                  "name\nA\n",
                  {"build", "--password-file", "PW", "DIR/out.dat",
                   std::string(kHugeArgument, 't') + "=IN"},
                  kHugeArgument,
                  "longer than 64 characters"},
        LongInput{"output_path",
                  "name\nA\n",
                  {"build", "--password-file", "PW",
                   "DIR/no-such-folder/" + std::string(kHugeArgument, 'o'), "t=IN"},
                  0,
                  "File name too long"},
        LongInput{"counted_name",
                  "name\nA\n",
                  {"arrange", "--popularity", "COUNTS", "--sex", "F", "IN", "DIR/out.tsv"},
                  kHugeFile,
                  "has no letters"},
        LongInput{"sex",
                  "name\nA\n",
                  {"arrange", "--popularity", "COUNTS", "--sex", std::string(kHugeArgument, 'X'),
                   "IN", "DIR/out.tsv"},
                  kHugeArgument,
                  ""},
        LongInput{"dumped_table",
                  "",
                  {"dump", "--password-file", "PW", "DB", std::string(kHugeArgument, 'T')},
                  kHugeArgument,
                  "请确认它存在"},
        LongInput{"database_path",
                  "",
                  {"tables", "--password-file", "PW", "DIR/" + std::string(kHugeArgument, 'd')},
                  0,
                  ""},
        LongInput{"subcommand", "", {std::string(kHugeArgument, 's')}, kHugeArgument, ""},
        LongInput{"option",
                  "",
                  {"tables", "--" + std::string(kHugeArgument, 'p'), "DB"},
                  kHugeArgument + 2,
                  ""}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

// The cut never splits a character, and what a message shows of a short input is all of it.
TEST(QuotedInput, KeepsWholeCharactersAndShortInputWhole) {
    EXPECT_EQ(base::quotedInput("Zoë"), "\"Zoë\"");
    EXPECT_EQ(base::quotedInput(std::string(64, 'a'), '\''), "'" + std::string(64, 'a') + "'");
    std::string chinese;
    for (int i = 0; i < 100; ++i)
        chinese += "名";
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += "名";
    EXPECT_EQ(base::quotedInput(chinese), "\"" + sixtyFour + "…\" (300 bytes)");
    // One line, whatever the input holds.
    EXPECT_EQ(base::quotedInput("a\tb\nc\xFF"), "\"a\\tb\\nc\\xff\"");
}

} // namespace
} // namespace ename::test
