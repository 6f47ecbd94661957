#pragma once

// Name databases for tests, made by our own writer.

#include "jet_writer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ename::test {

// A table with columns name, language, mean whose row i holds "Name<i>", "Lang<i>", "Mean<i>"
// (i from 0, four digits), so that a line shows which row it came from.
namedb::jet::Table nameTable(const std::string& tableName, int rows);

// Writes tables with a password (empty: none) to path.
void writeNameDatabase(const std::filesystem::path& path,
                       const std::vector<namedb::jet::Table>& tables, const std::string& password);

// The engine-written Jet 4.0 files, when the folder is there.
std::optional<std::filesystem::path> engineFixturesDir();

// mdb-export's view of a table: one row per entry, fields split, header first.
std::vector<std::vector<std::string>> mdbExport(const std::filesystem::path& file,
                                                const std::string& table);

std::string enamedbPath();

} // namespace ename::test
