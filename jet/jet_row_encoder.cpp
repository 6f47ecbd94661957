#include "jet/jet_row_encoder.h"

#include "base/unicode.h"
#include "jet/jet_object_name.h"
#include "jet/jet_row_layout.h"
#include "jet/jet_text.h"
#include "jet/little_endian.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <limits>

namespace jet {

namespace {

// Longer Memo values go to LVAL pages so that rows stay small.
constexpr std::size_t kMaxInlineLongValue = 1024;

[[noreturn]] void fail(const TableLayout& layout, std::size_t rowNumber, const ColumnLayout& column,
                       const std::string& what) {
    throw JetWriteError("table " + layout.name + ", row " + std::to_string(rowNumber + 1) +
                        ", column " + column.column.name + ": " + what);
}

std::u16string toUtf16OrFail(const TableLayout& layout, std::size_t rowNumber,
                             const ColumnLayout& column, const std::string& text) {
    auto utf16 = base::utf8ToUtf16(text);
    if (!utf16)
        fail(layout, rowNumber, column, "text is not valid UTF-8");
    return *utf16;
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

TableLayout layoutTable(const std::string& tableName, const std::vector<Column>& columns) {
    checkTableName(tableName);
    if (columns.empty())
        throw JetWriteError("table " + tableName + " has no columns");
    if (columns.size() > kMaxColumns)
        throw JetWriteError("table " + tableName + " has more than " + std::to_string(kMaxColumns) +
                            " columns");

    TableLayout layout;
    layout.name = tableName;
    std::vector<std::string> seen;
    std::uint16_t varCount = 0;
    std::size_t fixedOffset = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        checkColumnName(tableName, column.name);
        const std::string folded = base::asciiLower(column.name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end())
            throw JetWriteError("table " + tableName + ": duplicate column " + column.name);
        seen.push_back(folded);

        switch (column.type) {
        case ColumnType::Boolean:
        case ColumnType::Integer:
        case ColumnType::Long:
        case ColumnType::DateTime:
        case ColumnType::Binary:
        case ColumnType::Text:
        case ColumnType::Ole:
        case ColumnType::Memo:
            break;
        default:
            throw JetWriteError("table " + tableName + ", column " + column.name +
                                ": unsupported column type");
        }
        if (column.type == ColumnType::Text && (column.maxChars == 0 || column.maxChars > 255))
            throw JetWriteError("table " + tableName + ", column " + column.name +
                                ": Text holds 1 to 255 characters");

        ColumnLayout placed;
        placed.column = column;
        placed.place.number = static_cast<std::uint16_t>(i);
        placed.place.type = static_cast<std::uint8_t>(column.type);
        placed.compressible = column.type == ColumnType::Text || column.type == ColumnType::Memo;
        if (isVariable(column.type)) {
            placed.place.varIndex = varCount++;
        } else {
            placed.place.varIndex = varCount;
            placed.place.fixed = true;
            placed.place.fixedOffset = static_cast<std::uint16_t>(fixedOffset);
            placed.place.size = static_cast<std::uint16_t>(fixedSize(column.type));
            fixedOffset += fixedSize(column.type);
        }
        layout.columns.push_back(placed);
    }
    layout.fixedAreaSize = fixedOffset;
    layout.varColumnCount = varCount;
    return layout;
}

LongValueStore::LongValueStore(std::uint32_t firstPage)
    : firstPage_(firstPage), current_(kLvalPageOwner) {}

std::uint32_t LongValueStore::addRow(const std::vector<std::uint8_t>& row) {
    if (!current_.fits(row.size())) {
        pages_.push_back(current_.page());
        current_ = DataPageBuilder(kLvalPageOwner);
    }
    const auto number = current_.add(row);
    return encodeRowPointer(firstPage_ + static_cast<std::uint32_t>(pages_.size()), number);
}

std::vector<std::uint8_t> LongValueStore::store(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> header(kLongValueHeaderSize, 0);
    std::uint32_t pointer = 0;
    std::uint8_t kind = kLongValueSingleRow;
    if (data.size() <= kMaxRowSize) {
        pointer = addRow(data);
    } else {
        // A chain: each piece starts with the pointer to the next one. Storing the pieces last
        // first lets every piece know where its successor went.
        kind = kLongValueChain;
        constexpr std::size_t pieceSize = kMaxRowSize - kLongValueLinkSize;
        std::vector<std::size_t> starts;
        for (std::size_t start = 0; start < data.size(); start += pieceSize)
            starts.push_back(start);
        std::uint32_t next = 0;
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            const std::size_t length = std::min(pieceSize, data.size() - *it);
            std::vector<std::uint8_t> piece(kLongValueLinkSize + length);
            writeU32(piece, 0, next);
            std::memcpy(piece.data() + kLongValueLinkSize, data.data() + *it, length);
            next = addRow(piece);
        }
        pointer = next;
    }
    writeU32(header, 0, static_cast<std::uint32_t>(data.size()));
    header[3] = kind;
    writeU32(header, kLongValuePointerOffset, pointer);
    return header;
}

std::vector<Page> LongValueStore::takePages() {
    if (!current_.empty()) {
        pages_.push_back(current_.page());
        current_ = DataPageBuilder(kLvalPageOwner);
    }
    return std::move(pages_);
}

namespace {

// One value of a row being encoded: where a failure names it.
struct Cell {
    const TableLayout& layout;
    std::size_t rowNumber;
    const ColumnLayout& column;
    const Value& value;

    [[noreturn]] void fail(const std::string& problem) const {
        jet::fail(layout, rowNumber, column, problem);
    }
    template <typename T> const T& as(const char* problem) const {
        if (!std::holds_alternative<T>(value))
            fail(problem);
        return std::get<T>(value);
    }
};

// Writes a fixed-size value into the row's fixed area at its offset; returns whether the
// value is present (a Yes/No column's value is its null-mask bit).
bool encodeFixedValue(const Cell& cell, std::vector<std::uint8_t>& bytes) {
    const std::size_t at = kRowFixedAreaOffset + cell.column.place.fixedOffset;
    switch (cell.column.column.type) {
    case ColumnType::Boolean:
        return cell.as<bool>("Yes/No column takes a boolean");
    case ColumnType::Long:
        writeU32(bytes, at,
                 static_cast<std::uint32_t>(
                     cell.as<std::int32_t>("Long Integer column takes an integer")));
        return true;
    case ColumnType::Integer: {
        const auto v = cell.as<std::int32_t>("Integer column takes an integer");
        if (v < std::numeric_limits<std::int16_t>::min() ||
            v > std::numeric_limits<std::int16_t>::max())
            cell.fail("value out of range for Integer");
        writeU16(bytes, at, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        return true;
    }
    case ColumnType::DateTime: {
        const auto raw =
            std::bit_cast<std::uint64_t>(cell.as<double>("Date/Time column takes a date"));
        for (std::size_t b = 0; b < 8; ++b)
            bytes[at + b] = static_cast<std::uint8_t>(raw >> (8 * b));
        return true;
    }
    default:
        cell.fail("values of this column type are not written");
    }
}

// The stored bytes of a Text value, or of a Memo value (inline, or on long-value pages).
std::vector<std::uint8_t> encodeVariableValue(const Cell& cell, LongValueStore& longValues) {
    const bool memo = cell.column.column.type == ColumnType::Memo;
    const auto text = toUtf16OrFail(
        cell.layout, cell.rowNumber, cell.column,
        cell.as<std::string>(memo ? "Memo column takes text" : "Text column takes text"));
    if (!memo && text.size() > cell.column.column.maxChars)
        cell.fail("text longer than " + std::to_string(cell.column.column.maxChars) +
                  " characters");
    if (const auto character = unstorableCharacter(text))
        cell.fail(unstorableTextReason(*character));
    if (!memo)
        return encodeJetText(text, cell.column.compressible);
    const auto data = encodeJetText(text, cell.column.compressible);
    if (data.size() > kMaxLongValueBytes)
        cell.fail("Memo value of 16 MiB or more as stored");
    if (data.size() > kMaxInlineLongValue)
        return longValues.store(data);
    std::vector<std::uint8_t> stored(kLongValueHeaderSize, 0);
    writeU32(stored, 0, static_cast<std::uint32_t>(data.size()));
    stored[3] = kLongValueInline;
    append(stored, data);
    return stored;
}

[[noreturn]] void failRowTooLong(const TableLayout& layout, std::size_t rowNumber) {
    throw JetWriteError("table " + layout.name + ", row " + std::to_string(rowNumber + 1) +
                        ": row longer than a page");
}

// The variable values after the fixed area, then the trailer that finds them: the end of the
// variable data, their starts from the last to the first, and their count.
void appendVariableArea(std::vector<std::uint8_t>& bytes,
                        const std::vector<std::vector<std::uint8_t>>& varData,
                        const TableLayout& layout, std::size_t rowNumber, std::size_t maskSize) {
    std::vector<std::uint16_t> starts;
    starts.reserve(layout.varColumnCount);
    for (const auto& data : varData) {
        starts.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 0xFFFF)));
        append(bytes, data);
    }
    const std::size_t tail = rowVarTrailerSize(layout.varColumnCount);
    if (bytes.size() + tail + maskSize > kMaxRowSize)
        failRowTooLong(layout, rowNumber);
    std::vector<std::uint8_t> trailer(tail, 0);
    writeU16(trailer, tail - rowVarOffsetBeforeMask(layout.varColumnCount),
             static_cast<std::uint16_t>(bytes.size())); // end of the variable data
    for (std::size_t v = 0; v < starts.size(); ++v)
        writeU16(trailer, tail - rowVarOffsetBeforeMask(v), starts[v]);
    writeU16(trailer, tail - kRowVarCountBeforeMask,
             static_cast<std::uint16_t>(layout.varColumnCount));
    append(bytes, trailer);
}

} // namespace

std::vector<std::uint8_t> encodeRow(const TableLayout& layout, const Row& row,
                                    std::size_t rowNumber, LongValueStore& longValues) {
    if (row.size() != layout.columns.size())
        throw JetWriteError("table " + layout.name + ", row " + std::to_string(rowNumber + 1) +
                            ": " + std::to_string(row.size()) + " values for " +
                            std::to_string(layout.columns.size()) + " columns");

    const std::size_t columnCount = layout.columns.size();
    const std::size_t maskSize = rowNullMaskSize(columnCount);
    std::vector<std::uint8_t> nullMask(maskSize, 0);
    std::vector<std::uint8_t> bytes(kRowFixedAreaOffset + layout.fixedAreaSize, 0);
    writeU16(bytes, 0, static_cast<std::uint16_t>(columnCount));
    std::vector<std::vector<std::uint8_t>> varData(layout.varColumnCount);

    for (std::size_t i = 0; i < columnCount; ++i) {
        const ColumnLayout& column = layout.columns[i];
        if (std::holds_alternative<std::monostate>(row[i]))
            continue;
        const Cell cell{layout, rowNumber, column, row[i]};
        const ColumnType type = column.column.type;
        bool present = true;
        if (type == ColumnType::Text || type == ColumnType::Memo)
            varData[column.place.varIndex] = encodeVariableValue(cell, longValues);
        else
            present = encodeFixedValue(cell, bytes);
        if (present)
            nullMask[column.place.number / 8] |=
                static_cast<std::uint8_t>(1u << (column.place.number % 8));
    }

    if (layout.varColumnCount > 0)
        appendVariableArea(bytes, varData, layout, rowNumber, maskSize);
    append(bytes, nullMask);
    if (bytes.size() > kMaxRowSize)
        failRowTooLong(layout, rowNumber);
    return bytes;
}

} // namespace jet
