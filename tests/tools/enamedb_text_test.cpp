// Values and names as build takes them, read back by every reader: enamedb's dump, tables and
// check, libmdb's own programs, and the components the window reads through. Stored text that
// begins with FF FE is read as the one-byte form by all of them, so what build stores must
// begin so only in that form.

#include "base/unicode.h"
#include "data_access/exceptions.h"
#include "tests/support/name_database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"
#include "tools/tsv.h"

#include <gtest/gtest.h>
#include <span>

namespace ename::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// libmdb converts text as UCS-2, which has no characters beyond U+FFFF: it shows each half of
// one as "?", whatever the stored form. Every other character it shows as written.
std::string asLibmdbShowsIt(const std::string& utf8) {
    std::string shown;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = base::utf8CharacterAt(utf8, i);
        shown += length == 4 ? "??" : utf8.substr(i, length);
        i += length;
    }
    return shown;
}

// Units as written: Qt's own conversions from UTF-8 and UTF-16 drop a U+FEFF that starts them.
QString asTheProgramsText(const std::string& utf8) {
    const auto units = base::utf8ToUtf16(utf8).value();
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

class EnamedbText : public ::testing::Test {
protected:
    ProgramFolder program;
    TempDir dir;
    fs::path database() const { return program.databaseFile(); }
    ProcessResult run(std::vector<std::string> args) {
        writeText(dir / "pw", std::string(ProgramFolder::kPassword) + "\n");
        args.insert(args.begin() + 1, "--password-file=" + (dir / "pw").string());
        args.insert(args.begin(), enamedbPath());
        return runProcess(args);
    }
    // build, each table from a TSV file of its own holding the text given with its name.
    ProcessResult build(const std::vector<std::pair<std::string, std::string>>& tables) {
        std::vector<std::string> args{"build", database().string()};
        for (std::size_t t = 0; t < tables.size(); ++t) {
            const auto tsv = dir / ("t" + std::to_string(t) + ".tsv");
            writeText(tsv, tables[t].second);
            args.push_back(tables[t].first + "=" + tsv.string());
        }
        return run(args);
    }
};

struct TextValue {
    const char* what;
    std::string value;
};

// Empty (a NULL in TSV, read back as empty), U+FEFF alone, first, twice, inside and last, U+FFFE
// (whose UTF-16LE is the marker reversed), characters beyond U+FFFF, the one-byte/two-byte
// boundary (U+00FF and U+0100) alone and after a leading U+FEFF, the one-byte form whose first
// characters are the marker's bytes.
const TextValue kValues[] = {
    {"empty", ""},
    {"only U+FEFF", "\uFEFF"},
    {"U+FEFF then CJK", "\uFEFF中文"},
    {"U+FEFF then ASCII", "\uFEFFabc"},
    {"U+FEFF twice", "\uFEFF\uFEFF"},
    {"U+FEFF then the boundary", "\uFEFF\u00FF\u0101\u00FEz"},
    {"U+FEFF then beyond U+FFFF", "\uFEFF😁𠮷野"},
    {"U+FEFF then U+FFFE", "\uFEFF\uFFFE"},
    {"U+FEFF inside", "a\uFEFFb"},
    {"U+FEFF last", "中\uFEFF"},
    {"only U+FFFE", "\uFFFE"},
    {"U+FFFE first", "\uFFFEab"},
    {"beyond U+FFFF", "😀𠮷"},
    {"U+00FF and U+00FE, one-byte form", "\u00FF\u00FEx"},
    {"U+00FF and U+00FE, too short for it", "\u00FF\u00FE"},
    {"U+0100 beside U+00FF", "\u00FF\u0100"},
    {"mixed", "Zoë 李 ok"},
};

// Each value in a Text and a Memo column, and at the head of a Memo long enough for a chain of
// long-value rows.
TEST_F(EnamedbText, EveryValueReadsBackAsWrittenThroughEveryReader) {
    std::string filler;
    for (int i = 0; i < 3000; ++i)
        filler += "崇a";
    std::string tsv = "what\tname\tmean:memo\tlong:memo\n";
    Rows written{{"what", "name", "mean", "long"}};
    for (const auto& v : kValues) {
        written.push_back({v.what, v.value, v.value, v.value + filler});
        tsv +=
            std::string(v.what) + "\t" + v.value + "\t" + v.value + "\t" + v.value + filler + "\n";
    }
    const auto built = build({{"enamem", tsv}});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // dump declares the Memo columns, so that its output builds the same table.
    std::string dumped = "what\tname\tmean:memo\tlong:memo\n";
    for (const auto& row : std::span(written).subspan(1)) {
        for (std::size_t c = 0; c < row.size(); ++c)
            dumped += (c ? "\t" : "") + enamedb::escapeTsvField(row[c]);
        dumped += "\n";
    }
    const auto dump = run({"dump", database().string(), "enamem"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, dumped);

    const auto exported = mdbExport(database(), "enamem");
    ASSERT_EQ(exported.size(), written.size());
    for (std::size_t r = 0; r < written.size(); ++r)
        for (std::size_t c = 0; c < written[r].size(); ++c)
            EXPECT_EQ(exported[r][c], asLibmdbShowsIt(written[r][c]))
                << "mdb-export, " << written[r][0] << ", column " << written[0][c];

    Components window(program.description());
    window.query.SQL().Add("select * from enamem;");
    window.query.Open();
    for (std::size_t r = 1; r < written.size(); ++r, window.query.MoveBy(1))
        for (std::size_t c = 0; c < written[r].size(); ++c)
            EXPECT_EQ(window.query.FieldText(asTheProgramsText(written[0][c])),
                      asTheProgramsText(written[r][c]))
                << "the window, " << written[r][0] << ", column " << written[0][c];
}

// No stored form gives back a value that starts with U+FEFF and holds a character U+xx00: build
// refuses it, naming where it is, rather than store what every reader would read otherwise.
TEST_F(EnamedbText, BuildRefusesAValueNoStoredFormGivesBack) {
    for (const std::string declaration : {"name", "name:memo"}) {
        const auto built = build({{"enamem", declaration + "\nAda\n\uFEFF一\n"}});
        EXPECT_EQ(built.exitCode, 1) << declaration;
        EXPECT_NE(built.err.find("table enamem, row 2, column name: a text that starts with "
                                 "U+FEFF cannot also hold U+4E00"),
                  std::string::npos)
            << built.err;
        EXPECT_FALSE(fs::exists(database()));
    }
}

// Names of every kind libmdb reads back: CJK, U+FEFF first, inside and last, U+FFFE and U+FFFF,
// the one-byte/two-byte boundary, 64 characters.
std::vector<std::string> namesOfEveryKind() {
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += "名";
    return {"名字表",        "\uFEFFnames",  "\uFEFF名字",   "\uFEFF",
            "na\uFEFFmes",   "名\uFEFF",     "\uFFFE\uFFFF", "\u00FF\u00FE",
            "\u00FF\u00FEx", "\u0100\u00FF", sixtyFour};
}

// Each name as a table's and as a column's: tables, dump and check read them as mdb-tables and
// mdb-export do, and as written, and so do the window's components.
TEST_F(EnamedbText, EveryNameReadsBackAsWrittenThroughEveryReader) {
    const auto names = namesOfEveryKind();
    std::string header = "name\tlanguage\tmean";
    std::string listed = "enamem\nenamef\n";
    QStringList tableNames{"enamem", "enamef"};
    QStringList fieldNames{"name", "language", "mean"};
    std::vector<std::pair<std::string, std::string>> tables;
    for (const auto& name : names) {
        tables.push_back({name, "name\nx\n"});
        header += "\t" + name;
        listed += name + "\n";
        tableNames.append(asTheProgramsText(name));
        fieldNames.append(asTheProgramsText(name));
    }
    tables.insert(tables.begin(),
                  {{"enamem", header + "\nAda\tx\ty" + std::string(names.size(), '\t') + "\n"},
                   {"enamef", "name\tlanguage\tmean\n"}});
    const auto built = build(tables);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    EXPECT_EQ(run({"tables", database().string()}).out, listed);
    EXPECT_EQ(runProcess({"mdb-tables", "-1", database().string()}).out, listed);
    for (const auto& name : names) {
        const auto dump = run({"dump", database().string(), name});
        EXPECT_EQ(dump.exitCode, 0) << name << ": " << dump.err;
        EXPECT_EQ(dump.out, "name\nx\n") << name;
        EXPECT_EQ(mdbExport(database(), name), (Rows{{"name"}, {"x"}})) << name;
    }
    const auto dump = run({"dump", database().string(), "enamem"});
    EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')), header);
    EXPECT_EQ(enamedb::parseTsv(header, "header").header, mdbExport(database(), "enamem").at(0));

    Components window(program.description());
    EXPECT_EQ(window.connection.GetTableNames(), tableNames);
    window.query.SQL().Add("select * from enamem;");
    window.query.Open();
    EXPECT_EQ(window.query.FieldNames(), fieldNames);

    const auto check = run({"check", database().string()});
    EXPECT_NE(check.out.find("name, language, mean, all present"), std::string::npos)
        << check.out << check.err;
}

// A column whose name only looks like the program's is not the program's: check and the window
// agree that the table lacks it, as mdb-export shows the name.
TEST_F(EnamedbText, CheckAndTheWindowSeeAColumnNameStartingWithU_FEFFAsWritten) {
    const auto built = build({{"enamem", "name\tlanguage\t\uFEFFmean\nAda\tx\ty\n"},
                              {"enamef", "name\tlanguage\tmean\n"}});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(mdbExport(database(), "enamem").at(0),
              (std::vector<std::string>{"name", "language", "\uFEFFmean"}));
    const auto check = run({"check", database().string()});
    EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
    EXPECT_NE(check.out.find("missing: mean"), std::string::npos) << check.out;
    Components window(program.description());
    window.query.SQL().Add("select * from enamem;");
    window.query.Open();
    EXPECT_EQ(window.query.FieldText(QStringLiteral("\uFEFFmean")), "y");
    EXPECT_THROW(window.query.FieldText("mean"), data_access::EDatabaseError);
}

struct RefusedName {
    const char* what;
    std::string table;
    std::string header;
    std::string reason;
};
void PrintTo(const RefusedName& name, std::ostream* out) {
    *out << name.what;
}

class EnamedbTextRefusesName : public EnamedbText,
                               public ::testing::WithParamInterface<RefusedName> {};

// libmdb, and so every reader, gives a character beyond U+FFFF in a name back as "??", and no
// stored form gives back U+xx00 after a leading U+FEFF: build refuses the name, saying why.
TEST_P(EnamedbTextRefusesName, AtBuildSayingWhy) {
    const auto& c = GetParam();
    std::string row = "x";
    for (const char character : c.header)
        if (character == '\t')
            row += "\tx";
    const auto built = build({{c.table, c.header + "\n" + row + "\n"}});
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_NE(built.err.find(c.reason), std::string::npos) << built.err;
    EXPECT_FALSE(fs::exists(database()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbTextRefusesName,
    ::testing::Values(
        RefusedName{"emoji_in_a_column_name", "enamem", "mean😀",
                    "table enamem: invalid column name \"mean😀\": a name cannot hold U+1F600 or "
                    "any other character beyond U+FFFF, which libmdb gives back as \"??\""},
        RefusedName{"emoji_in_a_table_name", "x😀", "name",
                    "invalid table name \"x😀\": a name cannot hold U+1F600"},
        RefusedName{"cjk_beyond_the_plane", "enamem", "𠮷野", "U+20BB7"},
        RefusedName{"last_character", "enamem", "x\U0010FFFF", "U+10FFFF"},
        RefusedName{"first_character_beyond_the_plane", "\U00010000", "name", "U+10000"},
        RefusedName{"u_feff_then_u_4e00", "enamem", "name\t\uFEFF一",
                    "a text that starts with U+FEFF cannot also hold U+4E00"},
        RefusedName{"u_feff_then_u_0100", "\uFEFF\u0100", "name", "U+0100"}),
    [](const auto& shown) { return std::string(shown.param.what); });

} // namespace
} // namespace ename::test
