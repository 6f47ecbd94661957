#pragma once

// Checks the structures libmdb trusts blindly before it is given a file: a damaged page
// number, size or offset there makes it crash, loop or end the process instead of failing, or
// print what it found to standard output and standard error. What it reads of the catalog beyond
// its rows is checked in jet_catalog_check.h.

#include "jet/jet_row_layout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace jet {

struct HeaderInfo;
class PageSource;

// Page 0 and the catalog's table definition (page 2) with its usage maps: what libmdb reads
// to open a file and list its tables. nullopt when the file is sound enough to hand to
// libmdb; otherwise what is wrong, for diagnostics (the user only learns that the file is
// damaged).
std::optional<std::string> findStructuralDamage(std::span<const std::uint8_t> file);

// The table whose definition starts on definitionPage (a catalog entry's page): its
// definition, column descriptors and names, and its usage maps, before its rows are read.
std::optional<std::string> findTableDamage(std::span<const std::uint8_t> file,
                                           std::uint64_t definitionPage);

} // namespace jet

namespace jet {

// The file as a whole, given its decoded header: whole pages, a Jet 4.0 header, a catalog.
std::optional<std::string> findFileDamage(std::span<const std::uint8_t> file,
                                          const HeaderInfo& header);

// findTableDamage on the pages of a file that findFileDamage found sound.
std::optional<std::string> findTableDamage(PageSource& pages, std::uint64_t definitionPage);

// What the check reads of a table it finds sound, as libmdb reads it from the same definition:
// enough to find the table's rows and name their values without asking libmdb again.
struct CheckedTable {
    std::vector<ColumnPlace> columns;     // in libmdb's order, by number
    std::vector<std::string> columnNames; // as libmdb gives them (libmdbName), the same order
    std::vector<std::uint8_t> ownedPagesMap;
    bool hasVariableColumns = false;
};

// findTableDamage, and when it finds nothing, what it read into learned.
std::optional<std::string> findTableDamage(PageSource& pages, std::uint64_t definitionPage,
                                           CheckedTable& learned);

} // namespace jet
