// enamedb tables, dump and pick, run as a user runs them.

#include "base/unicode.h"
#include "jet/little_endian.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/stored_row_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"
#include "tools/tsv.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace ename::test {
namespace {

namespace fs = std::filesystem;

class EnamedbRead : public ::testing::Test {
protected:
    TempDir dir;
    fs::path passwordFile() const { return dir / "pw"; }
    void SetUp() override { std::ofstream(passwordFile()) << "pw1\n"; }
    fs::path database(const std::vector<jet::Table>& tables) {
        const auto file = dir / "db.dat";
        writeNameDatabase(file, tables, "pw1");
        return file;
    }
    ProcessResult run(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
        args.insert(args.begin(), enamedbPath());
        args.push_back("--password-file=" + passwordFile().string());
        return runProcess(args, {}, env);
    }
};

TEST_F(EnamedbRead, DumpGivesBackWhatBuildTook) {
    const std::string tsv = "name\tlanguage\tmean:memo\tn:long\tok:yesno\n"
                            "Aaron\t希伯来语\t崇高的（亚伦）\t5\t1\n"
                            "Zoë\t\ta\\tb\\nc\\\\d\t-7\t0\n"
                            "\tx\t\t\t0\n";
    std::ofstream(dir / "in.tsv", std::ios::binary) << tsv;
    const auto file = dir / "db.dat";
    ASSERT_EQ(run({"build", file.string(), "Names=" + (dir / "in.tsv").string()}).exitCode, 0);
    const auto dump = run({"dump", file.string(), "names"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "name\tlanguage\tmean:memo\tn:long\tok:yesno\n"
                        "Aaron\t希伯来语\t崇高的（亚伦）\t5\t1\n"
                        "Zoë\t\ta\\tb\\nc\\\\d\t-7\t0\n"
                        "\tx\t\t\t0\n");
    const auto tables = run({"tables", file.string()});
    EXPECT_EQ(tables.out, "Names\n");
}

// The values dump decodes itself, each as build took it: Text in either stored form, characters
// beyond U+FFFF, Memo values in their row and on long-value pages of their own, the escapes.
TEST_F(EnamedbRead, DumpGivesBackEveryStoredFormBuildTook) {
    std::string longMemo;
    for (int i = 0; i < 3000; ++i)
        longMemo += i % 7 ? "崇" : "a\\tb😀\\\\";
    const std::vector<std::string> rows{
        "Zoë\t希伯来语\tshort\t2147483647\t1",
        "😀x\tplain\\nnext\t" + longMemo + "\t-2147483648\t0",
        "\t\t" + std::string(9000, 'm') + "\t0\t1",
        "ÿ\\\\\t\\t\t\t\t0",
    };
    std::string tsv = "name\tlanguage\tmean:memo\tn:long\tok:yesno\n";
    std::string expected = "name\tlanguage\tmean:memo\tn:long\tok:yesno\n";
    for (const auto& row : rows) {
        tsv += row + "\n";
        expected += row + "\n";
    }
    std::ofstream(dir / "in.tsv", std::ios::binary) << tsv;
    const auto file = dir / "db.dat";
    ASSERT_EQ(run({"build", file.string(), "names=" + (dir / "in.tsv").string()}).exitCode, 0);
    const auto dump = run({"dump", file.string(), "names"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, expected);
}

std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Random text from the whole range of characters, weighted towards what a line format or a
// stored form could take for something else: the escapes' bytes, controls, byte order marks,
// the one-byte form's last characters and characters beyond U+FFFF.
std::string randomValue(std::mt19937& random, std::size_t maxUnits) {
    static const std::vector<char32_t> kTricky{
        U'\t',     U'\n',     U'\r',     U'\\',     U'\x01',       U'\x1F',
        U'\x7F',   U'\x80',   U'\xFF',   U'\u0100', U'\uFEFF',     U'\uFFFE',
        U'\uFFFD', U'\uFFFF', U'\u3000', U'中',     U'\U0001F600', U'\U0010FFFF',
        U' ',      U'n',      U'r',      U't'};
    std::string out;
    const std::size_t units = std::uniform_int_distribution<std::size_t>(1, maxUnits)(random);
    std::size_t used = 0;
    while (used < units) {
        char32_t c;
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            c = kTricky[std::uniform_int_distribution<std::size_t>(0, kTricky.size() - 1)(random)];
            break;
        case 1:
            c = std::uniform_int_distribution<char32_t>(1, 0xFF)(random);
            break;
        case 2:
            c = std::uniform_int_distribution<char32_t>(0x100, 0xFFFF)(random);
            break;
        default:
            c = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(random);
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::size_t needs = c > 0xFFFF ? 2 : 1;
        if (used + needs > units)
            break;
        used += needs;
        out += utf8Of(c);
    }
    // No stored form holds a U+FEFF that starts a text beside a UTF-16 unit whose low byte is
    // zero, which every reader takes for a switch of form: build refuses such a text.
    const auto stored = base::utf8ToUtf16(out);
    if (stored && !stored->empty() && stored->front() == 0xFEFF &&
        std::any_of(stored->begin(), stored->end(), [](char16_t u) { return (u & 0xFF) == 0; }))
        out.erase(0, 3);
    return out.empty() ? "x" : out;
}

// What dump writes builds back to the same table: for random values in Text and Memo columns,
// the dump is the input as build read it, and a build of the dump dumps to the same bytes.
TEST_F(EnamedbRead, DumpBuildsBackToItself) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        std::string tsv = "short:text(20)\tt\tm:memo\n";
        std::string expected = "short:text(20)\tt\tm:memo\n";
        for (int row = 0; row < 60; ++row) {
            std::string line;
            for (const std::size_t units : {20, 255, 3000}) {
                if (units != 20)
                    line += '\t';
                if (std::uniform_int_distribution<int>(0, 9)(random) > 0)
                    line += enamedb::escapeTsvField(randomValue(random, units));
            }
            tsv += line + "\n";
            expected += line + "\n";
        }
        writeText(dir / "in.tsv", tsv);
        const auto first = dir / "first.dat";
        const auto built = run({"build", first.string(), "names=" + (dir / "in.tsv").string()});
        ASSERT_EQ(built.exitCode, 0) << "seed " << seed << ": " << built.err;
        const auto dump = run({"dump", first.string(), "names"});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, expected) << "seed " << seed;

        writeText(dir / "dump.tsv", dump.out);
        const auto second = dir / "second.dat";
        ASSERT_EQ(run({"build", second.string(), "names=" + (dir / "dump.tsv").string()}).exitCode,
                  0);
        EXPECT_EQ(run({"dump", second.string(), "names"}).out, dump.out) << "seed " << seed;
    }
}

// A stored surrogate without its pair is written as the program's text writes it in UTF-8.
TEST_F(EnamedbRead, DumpWritesAnUnpairedSurrogateAsTheProgramsText) {
    std::ofstream(dir / "in.tsv", std::ios::binary) << "name\tmean:memo\n孤中孤\t寡中寡\n";
    const auto file = dir / "db.dat";
    ASSERT_EQ(run({"build", file.string(), "names=" + (dir / "in.tsv").string()}).exitCode, 0);
    std::string bytes = readText(file);
    // 中 between 孤 and between 寡, as UTF-16LE in either stored form.
    for (const std::string stored : {"\x64\x5B\x2D\x4E\x64\x5B", "\xE1\x5B\x2D\x4E\xE1\x5B"}) {
        const auto at = bytes.find(stored);
        ASSERT_NE(at, std::string::npos);
        bytes[at + 2] = '\x3D';
        bytes[at + 3] = '\xD8';
    }
    writeText(file, bytes);
    const auto dump = run({"dump", file.string(), "names"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "name\tmean:memo\n孤?孤\t寡?寡\n");
}

// Other programs store names our writer refuses: such a file is made here by writing
// placeholders and putting the characters into the stored bytes.
TEST_F(EnamedbRead, TablesPrintsEveryNameOnItsOwnLine) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"Line~Break", "Line\nBreak"}, {"Tab~Name", "Tab\tName"}, {"Return~", "Return\r"},
        {"Bell~", "Bell\a"},           {"Del~", "Del\x7f"},       {"Back\\slash", "Back\\slash"},
    };
    std::vector<jet::Table> tables;
    for (const auto& [placeholder, name] : names)
        tables.push_back(nameTable(placeholder, 1));
    const auto file = database(tables);
    std::string bytes = readText(file);
    for (const auto& [placeholder, name] : names) {
        const auto at = bytes.find(placeholder);
        ASSERT_NE(at, std::string::npos) << placeholder << " is not stored in the one-byte form";
        ASSERT_EQ(bytes.find(placeholder, at + 1), std::string::npos);
        bytes.replace(at, placeholder.size(), name);
    }
    writeText(file, bytes);

    const auto listed = run({"tables", file.string()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "Line\\nBreak\nTab\\tName\nReturn\\r\nBell\\x07\nDel\\x7f\nBack\\\\slash\n");
}

TEST_F(EnamedbRead, DumpOfAnEngineFileMatchesMdbExport) {
    const auto fixtures = engineFixturesDir();
    if (!fixtures)
        GTEST_SKIP() << "engine-written fixtures not present";
    const auto file = *fixtures / "DateTestDatabase.mdb";
    const auto dump = run({"dump", file.string(), "DateTest"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto ours = enamedb::parseTsv(dump.out, "dump");
    const auto theirs = mdbExport(file, "DateTest");
    ASSERT_EQ(ours.records.size() + 1, theirs.size());
    for (const std::string column : {"IDCol", "LongTextCol", "ShortTextCol"}) {
        // Our header declares the column's type after its name.
        const auto at =
            std::find_if(ours.header.begin(), ours.header.end(),
                         [&](const std::string& declared) {
                             return declared == column || declared.starts_with(column + ":");
                         }) -
            ours.header.begin();
        ASSERT_LT(static_cast<std::size_t>(at), ours.header.size()) << column;
        const auto theirsAt =
            std::find(theirs[0].begin(), theirs[0].end(), column) - theirs[0].begin();
        for (std::size_t r = 0; r < ours.records.size(); ++r)
            EXPECT_EQ(ours.records[r].fields[static_cast<std::size_t>(at)].value_or(""),
                      theirs[r + 1][static_cast<std::size_t>(theirsAt)])
                << column << " row " << r;
    }
}

// libmdb reads settings from the environment: debugging output on standard error (MDBOPTS, which
// also warns about options it no longer has) and the character set of the names it gives
// (MDBICONV). The tool reads every file as it does without them, and prints nothing of theirs.
TEST_F(EnamedbRead, LibmdbsSettingsFromTheEnvironmentChangeNothing) {
    const std::map<std::string, std::string> settings{{"MDBOPTS", "debug_all:use_index:no_memo"},
                                                      {"MDBICONV", "UTF-16"}};
    std::vector<std::pair<fs::path, std::string>> tables{
        {database({nameTable("enamem", 3), nameTable("enamef", 2)}), "enamef"}};
    if (const auto fixtures = engineFixturesDir())
        tables.emplace_back(*fixtures / "DateTestDatabase.mdb", "DateTest");
    for (const auto& [file, table] : tables) {
        for (const auto& command : std::vector<std::vector<std::string>>{
                 {"dump", file.string(), table}, {"tables", file.string()}}) {
            const auto plain = run(command);
            ASSERT_EQ(plain.exitCode, 0) << plain.err;
            const auto set = run(command, settings);
            EXPECT_EQ(set.exitCode, 0) << command[0] << " " << file;
            EXPECT_EQ(set.out, plain.out) << command[0] << " " << file;
            EXPECT_EQ(set.err, "") << command[0] << " " << file;
        }
    }
}

TEST_F(EnamedbRead, DumpOfARowWhoseNullColumnStartsAfterItsEndMatchesMdbExport) {
    // Row 1's language is NULL and the first variable column: its start offset, set past its
    // end, is no other column's, and libmdb does not look at it.
    std::ofstream(dir / "in.tsv", std::ios::binary) << "language\tname\tmean:memo\n"
                                                       "Lang0\tName0\tMean0\n"
                                                       "\tName1\tMean1\n"
                                                       "Lang2\tName2\tMean2\n";
    const auto file = dir / "db.dat";
    ASSERT_EQ(run({"build", file.string(), "enamem=" + (dir / "in.tsv").string()}).exitCode, 0);
    std::string bytes = readText(file);
    const std::span<std::uint8_t> span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    const auto row = rowsOfTable(span, 3).at(1);
    const std::size_t start = variableOffsetAt(span, row, 0);
    jet::writeU16(
        span, start,
        static_cast<std::uint16_t>(jet::readU16(span, variableOffsetAt(span, row, 1)) + 1));
    writeText(file, bytes);

    const auto dump = run({"dump", file.string(), "enamem"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto ours = enamedb::parseTsv(dump.out, "dump");
    const auto theirs = mdbExport(file, "enamem");
    ASSERT_EQ(ours.records.size() + 1, theirs.size());
    ASSERT_EQ(ours.records.size(), 3u);
    for (std::size_t r = 0; r < ours.records.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(ours.records[r].fields[c].value_or(""), theirs[r + 1][c])
                << "row " << r << ", column " << c;
}

TEST_F(EnamedbRead, PickPrintsTheLinesOfConsecutiveSubmits) {
    auto female = nameTable("enamef", 600);
    const auto file = database({nameTable("enamem", 100), female});
    const auto pick = run({"pick", file.string(), "--gender", "女", "--submits", "2"});
    ASSERT_EQ(pick.exitCode, 0) << pick.err;
    const auto lines = [](std::vector<int> rows) {
        std::string out;
        for (const int r : rows) {
            char n[8];
            std::snprintf(n, sizeof n, "%04d", r);
            out += std::string("Name") + n + "\n起源：Lang" + n + "\n解释：Mean" + n + "\n";
        }
        return out;
    };
    EXPECT_EQ(pick.out, lines({0, 3, 89, 109, 136, 203, 234, 250, 287, 329}) + "\n" +
                            lines({8, 55, 62, 146, 151, 180, 271, 307, 384, 416}));
    const auto male = run({"pick", file.string()});
    EXPECT_EQ(male.out, lines({0, 3, 89, 99, 99, 99, 99, 99, 99, 99}));
}

TEST_F(EnamedbRead, ExitCodesTellDatabaseErrorsFromUsageErrors) {
    const auto file = database({nameTable("enamem", 3)});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } const cases[] = {
        {{"tables", (dir / "missing.dat").string()}, 1, "找不到文件"},
        {{"dump", file.string(), "nosuch"}, 1, "找不到输入表或查询“nosuch”"},
        {{"pick", file.string(), "--gender", "女"}, 1, "“enamef”"},
        {{"dump", file.string(), "a]b"}, 2, "not a table name"},
        {{"pick", file.string(), "--submits", "0"}, 2, "--submits"},
        {{"pick", file.string(), "--colour", "red"}, 2, "unknown option"},
        {{"dump", file.string()}, 2, "wrong number"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("pw1"), std::string::npos);
    }
    std::ofstream(passwordFile()) << "wrong\n";
    const auto wrong = run({"tables", file.string()});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("密码无效"), std::string::npos);
}

TEST_F(EnamedbRead, AMissingDataLibraryIsAClearError) {
    // An unloadable libmdb.so.3 found first stands for a machine without the library.
    std::ofstream(dir / "libmdb.so.3") << "not a shared object";
    const auto file = database({nameTable("enamem", 3)});
    const auto r = run({"tables", file.string()}, {{"LD_LIBRARY_PATH", dir.path().string()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error creating object.  Please verify that the name database library "
                         "(libmdb.so.3) has been properly installed"),
              std::string::npos)
        << r.err;
}

} // namespace
} // namespace ename::test
