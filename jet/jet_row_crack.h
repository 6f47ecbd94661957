#pragma once

// The one decision whether a stored row can be read, and where its values lie when it can: the
// reader reads a row through it and the structural check refuses a file through it, so the two
// cannot disagree about a row. It follows libmdb 1.0's mdb_crack_row (the same in 1.0.0 and
// 1.0.1): every row that reader would skip as invalid is one we cannot read, and so is a row
// whose values that reader would take from outside the row; a row it reads sensibly, we read
// the same way, value for value.

#include "jet/jet_format.h"
#include "jet/jet_row_layout.h"
#include "jet/jet_row_pointer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace jet {

// A value's bytes in its page; null as the null mask says, or when the row lacks the column.
struct FieldPlace {
    bool null = true;
    // The column's null-mask bit lies past the page's end. libmdb reads that bit from beyond its
    // page buffer; we read it as clear (NULL; a Yes/No value No), and the value's place must
    // still lie inside the row, as if the bit were set.
    bool nullBitPastPage = false;
    std::size_t start = 0;
    std::size_t size = 0;

    // Whether some reader reads the value: libmdb does when the bit past the page is set there.
    bool mayBeRead() const { return !null || nullBitPastPage; }
};

// The fields of one row, one per column in the order given; its buffer is reused from row to
// row, so that cracking a row allocates nothing.
struct CrackedRow {
    std::vector<FieldPlace> fields;
};

// Cracks the row at extent of page (inside the page, not empty) into into.fields, given the
// table's columns in libmdb's order (by number) and whether the table has variable columns.
// nullopt when the row can be read; otherwise why not, and the file is damaged.
std::optional<std::string_view> crackRow(std::span<const std::uint8_t> page, RowExtent extent,
                                         std::span<const ColumnPlace> columns,
                                         bool tableHasVariableColumns, CrackedRow& into);

} // namespace jet
