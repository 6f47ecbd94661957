// Our row reader against libmdb's, as the differential fuzzer compares them: on every sample the
// fuzzer starts from, every engine-written file and every input any fuzzer ever kept; and the
// one deliberate difference in where a row's values come from, a null-mask bit past the page.

#include "data_access/connection_string.h"
#include "data_access/jet_provider.h"
#include "data_access/libmdb.h"
#include "fuzz/driver/reader_comparison.h"
#include "jet/jet_format.h"
#include "jet/jet_writer.h"
#include "jet/little_endian.h"
#include "tests/reliability/reliability_support.h"
#include "tests/support/database_fixture.h"
#include "tests/support/samples/sample_databases.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using ename::test::Bytes;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

ename::fuzz::ReaderComparison compare(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return ename::fuzz::compareReaders(QString::fromStdString(file.string()));
}

TEST(ReaderComparison, FindsNoDifferenceInAnyFileTheFuzzersStartFromOrKept) {
    ename::test::TempDir dir;
    for (const auto& sample : ename::fuzz::sampleDatabases()) {
        const auto result = compare(dir / "ename.dat", sample.bytes);
        EXPECT_TRUE(result.accepted) << sample.name;
        EXPECT_EQ(joined(result.differences), "") << sample.name;
        EXPECT_EQ(joined(result.deliberate), "") << sample.name;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ENAME_FUZZ_REGRESSIONS_DIR))
        if (entry.path().filename() != "README.md")
            files.push_back(entry.path());
    if (const auto engine = ename::test::engineFixturesDir())
        for (const auto& entry : std::filesystem::directory_iterator(*engine))
            if (entry.path().extension() == ".mdb")
                files.push_back(entry.path());
    for (const auto& file : files) {
        const auto result = compare(dir / "ename.dat", ename::test::readBytes(file));
        EXPECT_EQ(joined(result.differences), "") << file.filename();
    }
}

// The stored bytes of the column name written as four ASCII letters, replaced in place.
void replaceColumnName(Bytes& bytes, std::string_view written,
                       std::initializer_list<std::uint8_t> stored) {
    ASSERT_EQ(written.size() * 2, stored.size());
    Bytes utf16;
    for (const char c : written) {
        utf16.push_back(static_cast<std::uint8_t>(c));
        utf16.push_back(0);
    }
    const auto at = std::search(bytes.begin(), bytes.end(), utf16.begin(), utf16.end());
    ASSERT_NE(at, bytes.end()) << written;
    std::copy(stored.begin(), stored.end(), at);
}

TEST(ReaderComparison, NamesEveryColumnAsLibmdbDoes) {
    // Names our writer never stores, made in place: a compressed name with an odd byte at its
    // end, a surrogate pair (which libmdb's UCS-2 gives as two "?"), a U+0000 inside; beside names
    // in Chinese and in capitals.
    jet::Table table{"enamem",
                     {{"name", jet::ColumnType::Text},
                      {"qqaa", jet::ColumnType::Text},
                      {"qqbb", jet::ColumnType::Long},
                      {"qqcc", jet::ColumnType::Memo},
                      {"名字", jet::ColumnType::Text},
                      {"MEAN", jet::ColumnType::Text}},
                     {}};
    for (int i = 0; i < 3; ++i)
        table.rows.push_back({"Name" + std::to_string(i), std::string("a"), i, std::string("m"),
                              std::string("字"), std::string("x")});
    Bytes bytes = jet::writeDatabase({table}, {"", 0, 45000.5});
    replaceColumnName(bytes, "qqaa", {0xFF, 0xFE, 'w', 'x', 'y', 'z', 0, 'q'});
    replaceColumnName(bytes, "qqbb", {'a', 0, 'b', 0, 0x42, 0xD8, 0xB7, 0xDF});
    replaceColumnName(bytes, "qqcc", {'a', 0, 'b', 0, 0, 0, 'c', 0});

    ename::test::TempDir dir;
    const auto result = compare(dir / "ename.dat", bytes);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(joined(result.differences), "");
    auto& lib = ename::data_access::LibMdb::instance();
    const auto provider = ename::data_access::JetProvider::open(
        lib,
        ename::data_access::databaseDescription(
            QString::fromStdString((dir / "ename.dat").string()), ""),
        std::chrono::seconds(30));
    const auto read =
        provider->execute(QStringLiteral("select * from enamem;"), std::chrono::seconds(30));
    EXPECT_EQ(read.fieldNames,
              QStringList({"name", "wxyz", "ab??", "ab", QStringLiteral("名字"), "MEAN"}));
}

TEST(ReaderComparison, ReadsANullMaskBitPastThePageAsNullAndNotesIt) {
    // The Yes/No column numbered 200: its bit lies 25 bytes past a row's one-byte null mask,
    // inside the page (in the row after it, longer than that) for every row but the one at the
    // page's end, where libmdb reads it from
    // beyond its page buffer and we read it as No.
    jet::Table table{
        "enamem", {{"name", jet::ColumnType::Text}, {"flag", jet::ColumnType::Boolean}}, {}};
    for (int i = 0; i < 5; ++i)
        table.rows.push_back({"Name" + std::to_string(i) + std::string(40, 'n'), true});
    Bytes bytes = jet::writeDatabase({table}, {"", 0, 45000.5});
    constexpr std::uint32_t kDefinitionPage = 3;
    const std::size_t flag = kDefinitionPage * jet::kPageSize + jet::kTdefHeaderSize +
                             jet::kColumnDescriptorSize + jet::kColumnNumberOffset;
    ASSERT_EQ(bytes[flag], 1);
    bytes[flag] = 200;

    ename::test::TempDir dir;
    const auto result = compare(dir / "ename.dat", bytes);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(joined(result.differences), "");
    EXPECT_EQ(joined(result.deliberate),
              "table enamem, row 0, column flag: null-mask bit past the page's end\n");
}

} // namespace
