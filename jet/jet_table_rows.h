#pragma once

// A table's rows found in the file as libmdb 1.0's reader finds them, without copying them: the
// data pages its owned-pages usage map names, in page order, that are data pages of the table;
// on each, the rows the row-offset table places inside the page that are not deleted and whose
// fields lie inside the row. A row is cracked into its fields as that reader cracks it, so that
// the same bytes make the same values.

#include "jet_page_source.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace jet {

// Where a column's value lies in a row, from its descriptor.
struct ColumnPlace {
    std::uint16_t number = 0; // its bit in the null mask
    bool fixed = false;
    std::uint16_t fixedOffset = 0; // after the row's column count
    std::uint16_t size = 0;        // of a fixed value
    std::uint16_t varIndex = 0;    // its entry in the row's variable offsets
};

// A value's bytes in its page; null as the null mask says, or when the row lacks the column.
struct FieldPlace {
    bool null = true;
    std::size_t start = 0;
    std::size_t size = 0;
};

struct StoredRow {
    std::uint32_t page = 0;
    std::uint16_t start = 0;
    std::uint16_t size = 0;
};

// The fields of the row at [start, start + size) of page, one per column, into fields (its
// buffers reused from row to row); false when the row's own counts and offsets do not fit in it
// (the reader skips such a row).
struct CrackedRow {
    std::vector<FieldPlace> fields;
    std::vector<std::size_t> offsets; // the row's variable offsets, as it stores them
};
bool crackRow(std::span<const std::uint8_t> page, const StoredRow& row,
              std::span<const ColumnPlace> columns, bool tableHasVariableColumns, CrackedRow& into);

// Whether page is a data page of the table whose definition is on definitionPage.
bool isDataPageOf(std::span<const std::uint8_t> page, std::uint32_t definitionPage);

// How many rows of a table's data page the reader tries, from row 0: the page's row count, up
// to its limit; but on every data page after the table's first it reads row 0 even when the page
// counts none (it checks the count before that row on its first page only).
std::uint32_t rowsTheReaderTries(std::span<const std::uint8_t> page, bool firstDataPage);

// Where row lies when the reader reads it: an extent inside the page, not empty, of a row not
// flagged deleted; nullopt for a row it skips without reading.
std::optional<RowExtent> rowTheReaderReads(std::span<const std::uint8_t> page, std::uint32_t row);

// The rows of the table whose definition is on definitionPage, given the bytes of its owned-pages
// usage map, one at a time in the reader's order, so that whoever needs the first rows only
// pays for those. Pages the map names outside the file end the walk, as a failed read ends the
// reader's. The page source, the map and the columns must outlive it.
class RowLocator {
public:
    RowLocator(PageSource& pages, std::uint32_t definitionPage,
               std::span<const std::uint8_t> ownedPagesMap, std::span<const ColumnPlace> columns,
               bool tableHasVariableColumns);

    // The next row, or nullopt after the last.
    std::optional<StoredRow> next();

private:
    PageSource& pages_;
    std::uint32_t definitionPage_;
    std::span<const std::uint8_t> map_;
    std::span<const ColumnPlace> columns_;
    bool hasVariableColumns_;
    std::uint32_t page_ = 0; // 0: before the first page, or after the last
    std::uint32_t row_ = 0;  // the next row to look at on page_
    bool started_ = false;
    bool firstDataPage_ = true;
    CrackedRow cracked_;
};

// Every row at once.
std::vector<StoredRow> locateRows(PageSource& pages, std::uint32_t definitionPage,
                                  std::span<const std::uint8_t> ownedPagesMap,
                                  std::span<const ColumnPlace> columns,
                                  bool tableHasVariableColumns);

} // namespace jet
