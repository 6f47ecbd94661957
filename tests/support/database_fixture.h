#pragma once

// Name databases for tests, made by our own writer.

#include "jet/jet_writer.h"
#include "tests/support/samples/sample_databases.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ename::test {

using ename::fuzz::nameTable;

// The table without the named column and its field in every row; throws when it has no column
// of that name.
jet::Table withoutColumn(jet::Table table, const std::string& column);

// Writes tables with a password (empty: none) to path.
void writeNameDatabase(const std::filesystem::path& path, const std::vector<jet::Table>& tables,
                       const std::string& password);

// The engine-written Jet 4.0 files, when the folder is there.
std::optional<std::filesystem::path> engineFixturesDir();

// mdb-export's view of a table: one row per entry, fields split, header first.
std::vector<std::vector<std::string>> mdbExport(const std::filesystem::path& file,
                                                const std::string& table);

std::string enamedbPath();

} // namespace ename::test
