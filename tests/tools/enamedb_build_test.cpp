// enamedb build, run as a user runs it.

#include "database_fixture.h"
#include "jet_header.h"
#include "run_process.h"
#include "temp_dir.h"
#include "text_files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using ename::test::enamedbPath;
using ename::test::mdbExport;
using ename::test::readText;
using ename::test::runProcess;
using ename::test::TempDir;
using ename::test::writeText;

std::string passwordOf(const std::filesystem::path& path) {
    const auto bytes = readText(path);
    const auto info =
        namedb::jet::decodeHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!info.password)
        return "<none>";
    std::string ascii;
    for (const auto c : *info.password)
        ascii.push_back(static_cast<char>(c));
    return ascii;
}

class EnamedbBuild : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path out() const { return dir / "out.dat"; }
    ename::test::ProcessResult build(std::vector<std::string> args, const std::string& input = {},
                                     std::map<std::string, std::string> env = {}) {
        args.insert(args.begin(), {enamedbPath(), "build"});
        return runProcess(args, input, env);
    }
};

TEST_F(EnamedbBuild, MakesTablesFromTsvWithTypesNullsAndEscapes) {
    writeText(dir / "m.tsv", "name\tlanguage\tmean:memo\tn:long\tok:yesno\r\n"
                             "Aaron\t希伯来语\t崇高的（亚伦）\t5\t1\r\n"
                             "Zoë\t\ta\\tb\\nc\\\\d\t-7\tfalse\r\n");
    writeText(dir / "f.tsv", "NAME\tMean\nAda\t\n");
    writeText(dir / "pw", "secret1\n");
    const auto r =
        build({"--password-file", (dir / "pw").string(), out().string(),
               "enamem=" + (dir / "m.tsv").string(), "enamef=" + (dir / "f.tsv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(mdbExport(out(), "enamem"), (Rows{{"name", "language", "mean", "n", "ok"},
                                                {"Aaron", "希伯来语", "崇高的（亚伦）", "5", "1"},
                                                {"Zoë", "", "a\tb\nc\\d", "-7", "0"}}));
    EXPECT_EQ(mdbExport(out(), "enamef"), (Rows{{"NAME", "Mean"}, {"Ada", ""}}));
    EXPECT_EQ(passwordOf(out()), "secret1");
    const auto schema = runProcess({"mdb-schema", out().string()});
    EXPECT_NE(schema.out.find("[mean]\t\t\tMemo/Hyperlink"), std::string::npos);
    EXPECT_NE(schema.out.find("[n]\t\t\tLong Integer"), std::string::npos);
}

TEST_F(EnamedbBuild, TakesThePasswordFromStandardInputOrTheBuildSetting) {
    writeText(dir / "t.tsv", "name\nA\n");
    auto r = build({out().string(), "t=" + (dir / "t.tsv").string(), "--password-file", "-"},
                   "fromstdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(passwordOf(out()), "fromstdin");

    r = build({out().string(), "t=" + (dir / "t.tsv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto setting = passwordOf(out());
    EXPECT_NE(setting, "<none>"); // the build's setting, never printed
    EXPECT_EQ(r.out.find(setting), std::string::npos);
    EXPECT_EQ(r.err.find(setting), std::string::npos);
}

TEST_F(EnamedbBuild, SourceDateEpochMakesTheOutputReproducible) {
    writeText(dir / "t.tsv", "name\tmean:memo\nA\tx\nB\t\n");
    writeText(dir / "pw", "pw");
    const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "1700000000"}};
    const std::vector<std::string> args{"--password-file", (dir / "pw").string(), out().string(),
                                        "t=" + (dir / "t.tsv").string()};
    ASSERT_EQ(build(args, {}, env).exitCode, 0);
    const auto first = readText(out());
    ASSERT_EQ(build(args, {}, env).exitCode, 0);
    EXPECT_EQ(readText(out()), first);
}

struct BadInput {
    const char* what;
    std::string tsv;
    std::string messagePart; // the file and line named
};
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.what;
}

class EnamedbBuildRefuses : public EnamedbBuild, public ::testing::WithParamInterface<BadInput> {};

TEST_P(EnamedbBuildRefuses, NamesFileAndLineAndLeavesNoOutput) {
    const auto tsv = dir / "bad.tsv";
    writeText(tsv, GetParam().tsv);
    writeText(out(), "previous content");
    const auto r = build({out().string(), "t=" + tsv.string(), "--password-file=/dev/null"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(tsv.string() + GetParam().messagePart), std::string::npos) << r.err;
    EXPECT_EQ(readText(out()), "previous content");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, EnamedbBuildRefuses,
                         ::testing::Values(BadInput{"field_count", "name\tmean\nA\tx\nB\n", ":3:"},
                                           BadInput{"invalid_utf8", "name\nA\n\xC3\x28\n", ":3:"},
                                           BadInput{"too_long", "name:text(3)\nabcd\n", ":2:"},
                                           BadInput{"not_a_number", "n:long\n12x\n", ":2:"},
                                           BadInput{"unknown_escape", "name\na\\qb\n", ":2:"},
                                           BadInput{"unknown_type", "name:float\n1\n", ":1:"},
                                           BadInput{"no_header", "", ": no header"}),
                         [](const auto& testParam) { return std::string(testParam.param.what); });

TEST_F(EnamedbBuild, UsageErrorsExitWithTwo) {
    writeText(dir / "t.tsv", "name\nA\n");
    const std::vector<std::vector<std::string>> cases{
        {out().string()},
        {out().string(), "t.tsv"},
        {out().string(), "t=" + (dir / "t.tsv").string(), "--password", "x"},
        {out().string(), "t=" + (dir / "t.tsv").string(), "--password-file"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(build(args).exitCode, 2) << args.back();
    EXPECT_EQ(runProcess({enamedbPath(), "frobnicate"}).exitCode, 2);
}

} // namespace
