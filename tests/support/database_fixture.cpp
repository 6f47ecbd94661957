#include "tests/support/database_fixture.h"

#include "tests/support/run_process.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ename::test {

void writeNameDatabase(const std::filesystem::path& path, const std::vector<jet::Table>& tables,
                       const std::string& password) {
    jet::WriteSettings settings;
    settings.password = password;
    settings.creationDate = jet::oleDateFromUnixSeconds(1700000000);
    jet::writeDatabaseFile(path, tables, settings);
}

jet::Table withoutColumn(jet::Table table, const std::string& column) {
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const jet::Column& c) { return c.name == column; });
    if (found == table.columns.end())
        throw std::invalid_argument("table " + table.name + " has no column " + column);
    const auto at = found - table.columns.begin();
    table.columns.erase(found);
    for (jet::Row& row : table.rows)
        row.erase(row.begin() + at);
    return table;
}

std::optional<std::filesystem::path> engineFixturesDir() {
    const std::filesystem::path dir(ENAME_JET4_FIXTURES_DIR);
    if (std::filesystem::is_regular_file(dir / "V2000_with-password.mdb"))
        return dir;
    return std::nullopt;
}

std::vector<std::vector<std::string>> mdbExport(const std::filesystem::path& file,
                                                const std::string& table) {
    // Separators that no test value holds, so that tabs and line breaks in values survive.
    const std::string fieldSep = "\x1f";
    const std::string rowSep = "\x1e";
    const auto result =
        runProcess({"mdb-export", "-Q", "-d", fieldSep, "-R", rowSep, file.string(), table});
    if (result.exitCode != 0)
        throw std::runtime_error("mdb-export failed: " + result.err);
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < result.out.size()) {
        auto end = result.out.find(rowSep, start);
        if (end == std::string::npos)
            end = result.out.size();
        const std::string line = result.out.substr(start, end - start);
        start = end + rowSep.size();
        std::vector<std::string> fields;
        std::size_t f = 0;
        while (true) {
            const auto sep = line.find(fieldSep, f);
            fields.push_back(
                line.substr(f, sep == std::string::npos ? std::string::npos : sep - f));
            if (sep == std::string::npos)
                break;
            f = sep + fieldSep.size();
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::string enamedbPath() {
    return ENAME_ENAMEDB_PATH;
}

} // namespace ename::test
