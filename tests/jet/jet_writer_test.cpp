// Files from our writer, read back by an independent reader (mdbtools).

#include "base/unicode.h"
#include "jet/jet_header.h"
#include "jet/jet_page_source.h"
#include "jet/jet_writer.h"
#include "jet/password_rule.h"
#include "tests/support/database_fixture.h"
#include "tests/support/repeated_text.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace jet;
using ename::test::mdbExport;
using ename::test::repeat;
using ename::test::runProcess;
using ename::test::TempDir;

std::string text(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "1" : "0";
    return ""; // NULL
}

// mdb-export's rows must be exactly the table: header, then every row in order.
void expectExportEquals(const std::filesystem::path& file, const Table& table) {
    const auto exported = mdbExport(file, table.name);
    ASSERT_EQ(exported.size(), table.rows.size() + 1) << table.name;
    std::vector<std::string> header;
    for (const auto& c : table.columns)
        header.push_back(c.name);
    EXPECT_EQ(exported[0], header);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::vector<std::string> expected;
        for (const auto& v : table.rows[r])
            expected.push_back(text(v));
        ASSERT_EQ(exported[r + 1], expected) << table.name << " row " << r;
    }
}

// Every column kind, NULLs, CJK, Latin-1, escapes-worthy characters and long Memo values
// that go to long-value pages (one row, and a chain over several pages).
Table mixedTable() {
    Table t{"Mixed",
            {{"ID", ColumnType::Long},
             {"name", ColumnType::Text},
             {"NAME2", ColumnType::Text, 10},
             {"Flag", ColumnType::Boolean},
             {"mean", ColumnType::Memo}},
            {}};
    t.rows.push_back({1, std::string("Aaron"), std::string("亚伦"), true, std::string("崇高的")});
    t.rows.push_back(
        {-2147483647 - 1, std::string("Zoë Müller"), std::monostate{}, false, std::monostate{}});
    t.rows.push_back({std::monostate{}, std::monostate{}, std::string("ab"), true,
                      std::string("tab\there\nline")});
    t.rows.push_back({4, std::string(255, 'x'), std::string("李伟李伟李伟李伟李伟"), false,
                      repeat("长文本", 900)}); // 5400 bytes: one long-value row is too small
    t.rows.push_back({5, std::string(""), std::string("a"), false, repeat("m", 3000)});
    t.rows.push_back({6, std::string("end"), std::string("e"), true, repeat("链", 9000)});
    return t;
}

Table bigTable(int rows) {
    auto t = ename::test::nameTable("Big", rows);
    for (int i = 0; i < rows; i += 7)
        t.rows[static_cast<std::size_t>(i)][1] = std::monostate{};
    return t;
}

struct RoundTrip {
    const char* what;
    std::string password;
    std::uint32_t dbKey;
};
// Test names show the case's name only, never its password.
void PrintTo(const RoundTrip& roundTrip, std::ostream* out) {
    *out << roundTrip.what;
}

class WriterRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WriterRoundTrip, MdbtoolsReadsBackTablesColumnsValuesAndOrder) {
    TempDir dir;
    const auto file = dir / "db.dat";
    const std::vector<Table> tables{mixedTable(), bigTable(6000),
                                    ename::test::nameTable("Empty", 0),
                                    ename::test::nameTable("One", 1)};
    WriteSettings settings{GetParam().password, GetParam().dbKey, 45000.5};
    writeDatabaseFile(file, tables, settings);

    const auto listed = runProcess({"mdb-tables", "-1", file.string()});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, "Mixed\nBig\nEmpty\nOne\n");
    for (const auto& t : tables)
        expectExportEquals(file, t);

    const auto schema = runProcess({"mdb-schema", file.string()});
    EXPECT_NE(schema.out.find("[ID]\t\t\tLong Integer"), std::string::npos) << schema.out;
    EXPECT_NE(schema.out.find("[NAME2]\t\t\tText (10)"), std::string::npos) << schema.out;
    EXPECT_NE(schema.out.find("[Flag]\t\t\tBoolean"), std::string::npos) << schema.out;
    EXPECT_NE(schema.out.find("[mean]\t\t\tMemo/Hyperlink"), std::string::npos) << schema.out;

    std::ifstream in(file, std::ios::binary);
    const auto header =
        decodeHeader(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(header.format, FileFormat::Jet4);
    EXPECT_EQ(header.dbKey, GetParam().dbKey);
    if (GetParam().password.empty())
        EXPECT_FALSE(header.password);
    else
        EXPECT_EQ(header.password, base::utf8ToUtf16(GetParam().password));
}

INSTANTIATE_TEST_SUITE_P(Settings, WriterRoundTrip,
                         ::testing::Values(RoundTrip{"plain", "", 0},
                                           RoundTrip{"password", "secret1", 0},
                                           RoundTrip{"cjk_password", "密码secret1", 0},
                                           RoundTrip{"page_key", "secret1", 0x12345678}),
                         [](const auto& testParam) { return std::string(testParam.param.what); });

// The reader keeps one copy of a file with a page key by decoding it where it lies: what that
// leaves must be the file the writer makes without the key, byte for byte.
TEST(Writer, AnEncodedFileDecodedInPlaceIsThePlainFile) {
    const std::vector<Table> tables{mixedTable(), bigTable(6000)};
    WriteSettings settings{"secret1", 0, 45000.5};
    const auto plain = writeDatabase(tables, settings);
    settings.dbKey = 0x12345678;
    auto decoded = writeDatabase(tables, settings);
    ASSERT_NE(decoded, plain);
    decodePagesInPlace(decoded);
    EXPECT_EQ(decoded, plain);
    decodePagesInPlace(decoded);
    EXPECT_EQ(decoded, plain) << "a plain file is left as it is";
}

// A large file is decoded part by part as it is read, by cores side by side: wherever the parts
// are cut (a part of one page, of the header page alone, an odd number of pages, the whole file),
// the parts together give the plain file.
TEST(Writer, AnEncodedFileDecodedInPartsIsThePlainFile) {
    const std::vector<Table> tables{mixedTable(), bigTable(3000)};
    WriteSettings settings{"secret1", 0, 45000.5};
    const auto plain = writeDatabase(tables, settings);
    settings.dbKey = 0x9abcdef0;
    const auto encoded = writeDatabase(tables, settings);
    const std::size_t pages = encoded.size() / kPageSize;
    ASSERT_GT(pages, 12u);
    const std::vector<std::vector<std::size_t>> cutsAtPages{
        {}, {1}, {1, 2}, {2, 5, 6, 11}, {3, 4, 9}, {pages - 1}};
    for (const auto& cuts : cutsAtPages) {
        auto decoded = encoded;
        std::size_t from = 0;
        for (std::size_t c = 0; c <= cuts.size(); ++c) {
            const std::size_t to = c < cuts.size() ? cuts[c] : pages;
            decodePages(std::span(decoded).subspan(from * kPageSize, (to - from) * kPageSize),
                        static_cast<std::uint32_t>(from), settings.dbKey);
            from = to;
        }
        clearPageKey(decoded, settings.dbKey);
        EXPECT_EQ(decoded, plain) << "cut at " << ::testing::PrintToString(cuts);
    }
}

TEST(Writer, SameInputGivesTheSameBytes) {
    const std::vector<Table> tables{mixedTable(), bigTable(500)};
    const WriteSettings settings{"pw", 0, 45000.5};
    EXPECT_EQ(writeDatabase(tables, settings), writeDatabase(tables, settings));
}

TEST(Writer, RefusesWhatTheFormatCannotHold) {
    const auto table = [](std::vector<Column> columns, Row row) {
        return std::vector<Table>{{"T", std::move(columns), {std::move(row)}}};
    };
    // Twenty Text columns of 200 CJK characters: 8000 bytes, twice a page.
    std::vector<Column> wideColumns;
    Row wideRow;
    for (int i = 0; i < 20; ++i) {
        wideColumns.push_back({"c" + std::to_string(i), ColumnType::Text});
        wideRow.emplace_back(repeat("李", 200));
    }

    struct Case {
        const char* what;
        std::vector<Table> tables;
        std::string password;
    };
    const Case cases[] = {
        {"text over its column", table({{"c", ColumnType::Text, 3}}, {std::string("abcd")}), ""},
        {"text for a Long", table({{"c", ColumnType::Long}}, {std::string("1")}), ""},
        {"integer for a Text", table({{"c", ColumnType::Text}}, {1}), ""},
        {"invalid UTF-8", table({{"c", ColumnType::Text}}, {std::string("\xff")}), ""},
        {"row wider than a page", {{"T", wideColumns, {wideRow}}}, ""},
        {"too few values",
         table({{"a", ColumnType::Text}, {"b", ColumnType::Text}}, {std::string("x")}), ""},
        {"duplicate column ignoring case",
         table({{"name", ColumnType::Text}, {"NAME", ColumnType::Text}},
               {std::string("x"), std::string("y")}),
         ""},
        {"empty column name", table({{"", ColumnType::Text}}, {std::string("x")}), ""},
        {"duplicate table",
         {{"T", {{"c", ColumnType::Text}}, {}}, {"t", {{"c", ColumnType::Text}}, {}}},
         ""},
        {"a table named like the catalog", {{"msysobjects", {{"c", ColumnType::Text}}, {}}}, ""},
        // The one form that gives back a leading U+FEFF has no room for U+xx00.
        {"Text starting with U+FEFF and holding U+4E00",
         table({{"c", ColumnType::Text}}, {std::string("\uFEFF\u4E00")}), ""},
        {"Memo starting with U+FEFF and holding U+1F600",
         table({{"m", ColumnType::Memo}}, {std::string("\uFEFFab\U0001F600")}), ""},
        // A long value's length has 24 bits; a Memo this long is stored in UTF-16.
        {"Memo of 16 MiB as stored",
         table({{"m", ColumnType::Memo}}, {std::string(std::size_t{1} << 23, 'm')}), ""},
    };
    for (const auto& c : cases)
        EXPECT_THROW(writeDatabase(c.tables, {c.password, 0, 1.0}), JetWriteError) << c.what;
    EXPECT_NO_THROW(writeDatabase(
        table({{"m", ColumnType::Memo}}, {std::string((std::size_t{1} << 23) - 1, 'm')}),
        {"", 0, 1.0}))
        << "a Memo two bytes short of 16 MiB as stored fits";
    // The password has a rule of its own, shared with the header codec and enamedb.
    EXPECT_THROW(writeDatabase(table({{"c", ColumnType::Text}}, {std::string("x")}),
                               {std::string(21, 'p'), 0, 1.0}),
                 PasswordError);
}

// enamedb reads a table as "select * from [NAME];" and prints one name a line; a name that
// cannot come back that way is refused when written, with a message that stays on one line.
TEST(Writer, RefusesNamesTheReadersCannotGiveBack) {
    struct Case {
        const char* what;
        std::string table;
        std::string column;
        std::string reason;
    };
    const Case cases[] = {
        {"NUL in a column name", "T", std::string("na\0me", 5), "U+0000"},
        {"line break in a column name", "T", "na\nme", "U+000A"},
        {"escape in a column name", "T", "na\x1bme", "U+001B"},
        {"DEL in a column name", "T", "na\x7fme", "U+007F"},
        {"NUL in a table name", std::string("T\0x", 3), "c", "U+0000"},
        {"line break in a table name", "T\nx", "c", "U+000A"},
        {"carriage return in a table name", "T\rx", "c", "U+000D"},
        {"tab in a table name", "T\tx", "c", "U+0009"},
        {"unit separator in a table name", "T\x1f", "c", "U+001F"},
        {"closing bracket in a table name", "T]x", "c", "cannot hold \"]\""},
        // libmdb reads names as UCS-2: a character beyond U+FFFF comes back as "??".
        {"character beyond U+FFFF in a table name", "x\U0001F600", "c", "U+1F600"},
        {"character beyond U+FFFF in a column name", "T", "mean\U0001F600", "U+1F600"},
        {"64 units of them in a column name", "T", repeat("\U00020BB7", 32), "U+20BB7"},
        {"U+FEFF then U+4E00 in a table name", "\uFEFF\u4E00", "c", "U+4E00"},
        {"U+FEFF then U+0100 in a column name", "T", "\uFEFF\u0100", "U+0100"},
    };
    for (const auto& c : cases) {
        const std::vector<Table> tables{{c.table, {{c.column, ColumnType::Text}}, {}}};
        try {
            writeDatabase(tables, {});
            ADD_FAILURE() << c.what << ": written";
        } catch (const JetNameError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
            for (const char control : std::string("\0\n\r\t\x1b\x1f\x7f", 7))
                EXPECT_EQ(message.find(control), std::string::npos) << c.what << ": " << message;
        }
    }
}

// Every character up to U+FFFF but the controls, U+FEFF first among them: stored as UTF-16LE,
// a name that starts with it would begin with the one-byte form's marker.
TEST(Writer, KeepsNamesWithBracketsSpacesAndOtherScripts) {
    TempDir dir;
    const auto file = dir / "db.dat";
    const std::vector<Table> tables{
        {"[Names 2", {{"col ] x", ColumnType::Text}, {"名字", ColumnType::Text}}, {}},
        {"\uFEFF名字",
         {{"\uFEFFmean", ColumnType::Text},
          {"\uFEFFab", ColumnType::Text},
          {"a\uFEFF", ColumnType::Text},
          {"\uFFFE\uFFFF", ColumnType::Text},
          {"\u00FF\u00FE", ColumnType::Text},
          {"\u00FF\u00FEx", ColumnType::Text},
          {repeat("名", 64), ColumnType::Text}},
         {}}};
    writeDatabaseFile(file, tables, {});
    EXPECT_EQ(runProcess({"mdb-tables", "-1", file.string()}).out, "[Names 2\n\uFEFF名字\n");
    EXPECT_EQ(mdbExport(file, "[Names 2"),
              (std::vector<std::vector<std::string>>{{"col ] x", "名字"}}));
    std::vector<std::string> names;
    for (const auto& column : tables[1].columns)
        names.push_back(column.name);
    EXPECT_EQ(mdbExport(file, "\uFEFF名字"), std::vector<std::vector<std::string>>{names});
}

TEST(Writer, FailedWriteLeavesNothingBehind) {
    TempDir dir;
    const auto file = dir / "db.dat";
    const std::vector<Table> bad{{"T", {{"c", ColumnType::Long}}, {{std::string("x")}}}};
    EXPECT_THROW(writeDatabaseFile(file, bad, {}), JetWriteError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
