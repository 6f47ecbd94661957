#include "jet/jet_row_crack.h"

#include "jet/jet_row_layout.h"
#include "jet/little_endian.h"

#include <algorithm>

namespace jet {

namespace {

// Bytes libmdb reads for a value of the type from its start, whatever size the column or the
// row claims for it.
std::size_t readWidth(std::uint8_t type) {
    const auto kind = static_cast<ColumnType>(type);
    return isLongValue(kind) ? kLongValueHeaderSize : fixedSize(kind);
}

} // namespace

std::optional<std::string_view> crackRow(std::span<const std::uint8_t> page, RowExtent extent,
                                         std::span<const ColumnPlace> columns,
                                         bool tableHasVariableColumns, CrackedRow& into) {
    const std::size_t start = extent.start;
    const std::size_t end = extent.end;
    // libmdb reads the column count from the row's first two bytes, whatever its size.
    if (end - start < kRowColumnCountSize)
        return "row too short for its column count";
    const std::size_t rowColumns = readU16(page, start);
    const std::size_t maskSize = rowNullMaskSize(rowColumns);
    // libmdb skips the row when bitmask_sz + 1 >= row_end, row_end being the place of the
    // row's last byte in the page (not its size).
    if (maskSize + 1 >= end - 1)
        return "null mask larger than the row's place in its page";
    // A mask reaching into the column count would be read from bytes that are something else.
    if (start + kRowColumnCountSize + maskSize > end)
        return "row's null mask overlaps its column count";
    const std::size_t mask = end - maskSize;

    std::size_t rowVarColumns = 0;
    if (tableHasVariableColumns) {
        if (mask < start + kRowVarCountBeforeMask + kRowColumnCountSize)
            return "row too short for its variable columns";
        rowVarColumns = readU16(page, mask - kRowVarCountBeforeMask);
        // libmdb (mdb_crack_row4) skips the row when bitmask_sz + 3 + row_var_cols * 2 + 2 >
        // row_end.
        if (maskSize + 5 + 2 * rowVarColumns > end - 1)
            return "variable offsets larger than the row's place in its page";
        // libmdb would read the offsets from before the row.
        if (mask < start + kRowColumnCountSize + rowVarTrailerSize(rowVarColumns))
            return "row's offset table overlaps its data";
    }
    // The row's variable offset `index`, as it stores it; inside the row, as checked above.
    const auto varOffset = [&](std::size_t index) -> std::size_t {
        return readU16(page, mask - rowVarOffsetBeforeMask(index));
    };

    // libmdb's unsigned arithmetic: a column count below the variable count wraps, and then
    // every fixed column is in the row.
    const std::size_t rowFixedColumns = rowColumns - rowVarColumns;
    std::size_t fixedFound = 0;
    std::vector<FieldPlace>& fields = into.fields;
    fields.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnPlace& column = columns[i];
        FieldPlace& field = fields[i];
        field = FieldPlace{};
        const bool heldFixed = column.fixed && fixedFound < rowFixedColumns;
        const bool heldVariable = !column.fixed && column.varIndex < rowVarColumns;
        if (!heldFixed && !heldVariable)
            continue; // the row lacks the column: NULL, its mask bit not looked at, as libmdb does
        const std::size_t maskByte = mask + column.number / 8;
        field.nullBitPastPage = maskByte >= page.size();
        field.null = field.nullBitPastPage || ((page[maskByte] >> (column.number % 8)) & 1u) == 0;
        if (heldFixed) {
            ++fixedFound;
            field.start = start + kRowFixedAreaOffset + column.fixedOffset;
            field.size = column.size;
            // libmdb skips the row when a column it holds, NULL or not, ends past the row.
            if (field.start + field.size > end)
                return "fixed column outside its row";
        } else {
            const std::size_t to = varOffset(column.varIndex + 1u);
            // libmdb takes the value's length as to - from and tests start + length against the
            // row's end: only the end offset counts, for a NULL column too, and it skips the row
            // when that lies past the row.
            if (start + to > end)
                return "variable column outside its row";
            // Of a NULL column libmdb looks at nothing more, nor do we: its start may be anything.
            if (!field.mayBeRead())
                continue;
            const std::size_t from = varOffset(column.varIndex);
            // libmdb would give a negative length.
            if (from > to)
                return "variable column's start after its end";
            field.start = start + from;
            field.size = to - from;
        }
        // libmdb reads a number from its value's start, as many bytes as its type has.
        if (field.mayBeRead() && column.type != static_cast<std::uint8_t>(ColumnType::Boolean) &&
            field.start + std::max(field.size, readWidth(column.type)) > end)
            return "column value outside its row";
    }
    return std::nullopt;
}

} // namespace jet
