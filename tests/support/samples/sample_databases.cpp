#include "tests/support/samples/sample_databases.h"

#include "jet/jet_writer.h"
#include "tests/support/repeated_text.h"

#include <cstdint>
#include <cstdio>

namespace ename::fuzz {

namespace {

using ename::test::repeat;

// Every column kind the writer has, NULLs, numbers of either sign up to their limits, and Memo
// values inline, in one long-value row and in a chain over several.
jet::Table mixedTable() {
    jet::Table t{"Mixed",
                 {{"ID", jet::ColumnType::Long},
                  {"name", jet::ColumnType::Text},
                  {"Flag", jet::ColumnType::Boolean},
                  {"mean", jet::ColumnType::Memo},
                  {"small", jet::ColumnType::Integer}},
                 {}};
    t.rows.push_back({1, std::string("Aaron"), true, std::string("崇高的"), 7});
    t.rows.push_back({jet::Value{}, jet::Value{}, false, jet::Value{}, jet::Value{}});
    t.rows.push_back({-3, std::string("Zoë"), true, repeat("m", 3000), -32768});
    t.rows.push_back(
        {std::int32_t{INT32_MIN}, std::string("李伟"), false, repeat("链", 5000), 32767});
    t.rows.push_back({std::int32_t{INT32_MAX}, std::string("𠮷田"), true, std::string("Mean"), -1});
    return t;
}

std::vector<std::uint8_t> write(const std::vector<jet::Table>& tables, const std::string& password,
                                std::uint32_t dbKey) {
    jet::WriteSettings settings;
    settings.password = password;
    settings.dbKey = dbKey;
    settings.creationDate = 45000.5;
    return jet::writeDatabase(tables, settings);
}

} // namespace

jet::Table nameTable(const std::string& tableName, int rows, int nullLanguageEvery) {
    jet::Table table{tableName,
                     {{"name", jet::ColumnType::Text},
                      {"language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Memo}},
                     {}};
    for (int i = 0; i < rows; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        const bool nullLanguage = nullLanguageEvery > 0 && i % nullLanguageEvery == 0;
        table.rows.push_back(
            {std::string("Name") + number,
             nullLanguage ? jet::Value{} : jet::Value{std::string("Lang") + number},
             std::string("Mean") + number});
    }
    return table;
}

std::vector<SampleDatabase> sampleDatabases() {
    // Passwords of the sample files only; they protect nothing.
    return {
        {"small", write({nameTable("enamem", 3, 5), nameTable("enamef", 2, 5)}, "", 0)},
        {"several_pages", write({nameTable("enamem", 400, 5), nameTable("enamef", 0, 5)}, "", 0)},
        {"memo_password", write({mixedTable(), nameTable("enamef", 20, 5)}, "sample7pw", 0)},
        {"page_key", write({mixedTable(), nameTable("enamem", 150, 5)}, "sample7pw", 0x5EED1234)},
    };
}

} // namespace ename::fuzz
