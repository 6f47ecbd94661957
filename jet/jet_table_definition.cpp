#include "jet/jet_table_definition.h"

#include "base/unicode.h"
#include "jet/jet_text.h"
#include "jet/little_endian.h"

#include <algorithm>

namespace jet {

namespace {

constexpr std::size_t kContinuationPayload = kPageSize - kTdefContinuationDataOffset;

std::uint8_t columnFlags(ColumnType type, bool system) {
    std::uint8_t flags = kColumnFlagUpdatable;
    if (!isVariable(type))
        flags |= kColumnFlagFixed;
    if (system)
        flags |= kColumnFlagSystem;
    return flags;
}

std::uint16_t columnLength(const Column& column) {
    switch (column.type) {
    case ColumnType::Text:
        return static_cast<std::uint16_t>(2 * column.maxChars);
    case ColumnType::Binary:
        return 510;
    case ColumnType::Boolean:
        return 1; // as the engine writes it; it takes no space in the row
    default:
        return static_cast<std::uint16_t>(fixedSize(column.type));
    }
}

} // namespace

std::vector<std::uint8_t> encodeTableDefinition(const TableDefinitionInput& input) {
    const TableLayout& layout = *input.layout;
    std::vector<std::uint8_t> out(kTdefHeaderSize, 0);
    out[0] = kPageTableDefinition;
    out[1] = 0x01;
    writeU32(out, kTdefMagicOffset, kTdefMagic);
    writeU32(out, kTdefRowCountOffset, input.rowCount);
    out[kTdefAutonumberFlagOffset] = 0x01;
    out[kTdefTableTypeOffset] = input.system ? kTableTypeSystem : kTableTypeUser;
    const auto columnCount = static_cast<std::uint16_t>(layout.columns.size());
    writeU16(out, kTdefMaxColumnsOffset, columnCount);
    writeU16(out, kTdefVarColumnsOffset, static_cast<std::uint16_t>(layout.varColumnCount));
    writeU16(out, kTdefColumnsOffset, columnCount);
    writeU32(out, kTdefIndexesOffset, 0);
    writeU32(out, kTdefRealIndexesOffset, 0);
    writeU32(out, kTdefOwnedMapOffset, input.ownedMap);
    writeU32(out, kTdefFreeMapOffset, input.freeMap);

    for (const ColumnLayout& column : layout.columns) {
        std::vector<std::uint8_t> d(kColumnDescriptorSize, 0);
        d[kColumnTypeOffset] = static_cast<std::uint8_t>(column.column.type);
        writeU32(d, kColumnMagicOffset, kTdefMagic);
        writeU16(d, kColumnNumberOffset, column.place.number);
        writeU16(d, kColumnVarIndexOffset, column.place.varIndex);
        writeU16(d, kColumnUnknownOffset, column.place.number);
        writeU16(d, kColumnSortOrderOffset, kSortOrderGeneral);
        d[kColumnFlagsOffset] = columnFlags(column.column.type, input.system);
        d[kColumnExtFlagsOffset] = column.compressible ? kColumnExtFlagCompressed : 0;
        writeU16(d, kColumnFixedOffsetOffset,
                 isVariable(column.column.type) ? 0 : column.place.fixedOffset);
        writeU16(d, kColumnLengthOffset, columnLength(column.column));
        out.insert(out.end(), d.begin(), d.end());
    }
    for (const ColumnLayout& column : layout.columns) {
        // By the rule of stored text, without the one-byte form the engine keeps for values:
        // UTF-16LE, unless that would begin with the one-byte form's marker (checkColumnName
        // has refused a name that cannot be stored).
        const auto name = encodeJetText(base::utf8ToUtf16(column.column.name).value_or(u""), false);
        const std::size_t at = out.size();
        out.resize(at + 2);
        writeU16(out, at, static_cast<std::uint16_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    out.push_back(0xFF);
    out.push_back(0xFF);
    writeU32(out, kTdefLengthOffset, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::size_t tableDefinitionPageCount(std::size_t definitionSize) {
    if (definitionSize <= kPageSize)
        return 1;
    return 1 + (definitionSize - kPageSize + kContinuationPayload - 1) / kContinuationPayload;
}

std::vector<Page> paginateTableDefinition(const std::vector<std::uint8_t>& definition,
                                          std::uint32_t firstPage) {
    const std::size_t count = tableDefinitionPageCount(definition.size());
    std::vector<Page> pages(count);
    std::size_t consumed = 0;
    for (std::size_t p = 0; p < count; ++p) {
        Page& page = pages[p];
        std::size_t start = 0;
        if (p > 0) {
            page[0] = kPageTableDefinition;
            page[1] = 0x01;
            start = kTdefContinuationDataOffset;
        }
        const std::size_t length = std::min(kPageSize - start, definition.size() - consumed);
        std::copy_n(definition.begin() + static_cast<std::ptrdiff_t>(consumed), length,
                    page.begin() + static_cast<std::ptrdiff_t>(start));
        consumed += length;
        writeU16(page, kDataFreeSpaceOffset,
                 static_cast<std::uint16_t>(kPageSize - start - length));
        writeU32(page, kTdefNextPageOffset,
                 p + 1 < count ? firstPage + static_cast<std::uint32_t>(p + 1) : 0);
    }
    return pages;
}

} // namespace jet
