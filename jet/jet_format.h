#pragma once

// Layout constants of the Jet 4.0 file format that the writer, the header codec and the
// reader's checks share. Offsets are within a 4096-byte page.

#include <cstddef>
#include <cstdint>

namespace jet {

inline constexpr std::size_t kPageSize = 4096;
// Jet 4.0 databases end at 2 GB: the engine refuses to grow a file past it. A larger file
// is no database of this format, however it starts.
inline constexpr std::uint64_t kMaxFileSize = std::uint64_t{2} << 30;

enum PageType : std::uint8_t {
    kPageDatabaseDefinition = 0x00,
    kPageData = 0x01,
    kPageTableDefinition = 0x02,
    kPageUsageBitmap = 0x05,
};

// Fixed pages.
inline constexpr std::uint32_t kHeaderPage = 0;
inline constexpr std::uint32_t kGlobalUsageMapPage = 1;
inline constexpr std::uint32_t kCatalogDefinitionPage = 2;

// Page 0.
inline constexpr std::size_t kHeaderMagicOffset = 0x04;
inline constexpr std::size_t kHeaderVersionOffset = 0x14;
inline constexpr std::size_t kHeaderMaskedOffset = 0x18;
inline constexpr std::size_t kHeaderMaskedLengthJet4 = 128;
inline constexpr std::size_t kHeaderMaskedLengthJet3 = 126;
inline constexpr std::size_t kHeaderCodePageOffset = 0x3C;
inline constexpr std::size_t kHeaderDbKeyOffset = 0x3E;
inline constexpr std::size_t kHeaderPasswordOffset = 0x42;
inline constexpr std::size_t kHeaderPasswordLengthJet4 = 40;
inline constexpr std::size_t kHeaderPasswordLengthJet3 = 20;
inline constexpr std::size_t kHeaderSortOrderOffset = 0x6E;
inline constexpr std::size_t kHeaderCreationDateOffset = 0x72;
inline constexpr std::uint32_t kHeaderMaskKey = 0x6B39DAC7;

// Data pages.
inline constexpr std::size_t kDataFreeSpaceOffset = 2;
inline constexpr std::size_t kDataOwnerOffset = 4;
inline constexpr std::size_t kDataRowCountOffset = 12;
inline constexpr std::size_t kDataRowTableOffset = 14;
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
// The engine's names for the two flag bits of a row-offset entry (it deletes a row by setting
// both). libmdb's own variables call them the other way round; what counts is that it skips
// every row whose entry has 0x4000, as our row locator does.
inline constexpr std::uint16_t kRowFlagDeleted = 0x8000;
inline constexpr std::uint16_t kRowFlagOverflow = 0x4000;
// The row byte of a page/row pointer is 8 bits wide.
inline constexpr std::size_t kMaxRowsPerPage = 255;
inline constexpr std::uint32_t kLvalPageOwner = 0x4C41564C; // "LVAL"

// Table definition pages.
inline constexpr std::size_t kTdefNextPageOffset = 4;
inline constexpr std::size_t kTdefLengthOffset = 8;
inline constexpr std::size_t kTdefMagicOffset = 12;
inline constexpr std::size_t kTdefRowCountOffset = 16;
inline constexpr std::size_t kTdefAutonumberFlagOffset = 24;
inline constexpr std::size_t kTdefTableTypeOffset = 40;
inline constexpr std::size_t kTdefMaxColumnsOffset = 41;
inline constexpr std::size_t kTdefVarColumnsOffset = 43;
inline constexpr std::size_t kTdefColumnsOffset = 45;
inline constexpr std::size_t kTdefIndexesOffset = 47;
inline constexpr std::size_t kTdefRealIndexesOffset = 51;
inline constexpr std::size_t kTdefOwnedMapOffset = 55;
inline constexpr std::size_t kTdefFreeMapOffset = 59;
inline constexpr std::size_t kTdefHeaderSize = 63;
inline constexpr std::size_t kTdefIndexSlotSize = 12;
inline constexpr std::size_t kTdefContinuationDataOffset = 8;
inline constexpr std::uint32_t kTdefMagic = 1625;
inline constexpr std::uint8_t kTableTypeUser = 0x4E;
inline constexpr std::uint8_t kTableTypeSystem = 0x53;

// Column descriptors.
inline constexpr std::size_t kColumnDescriptorSize = 25;
inline constexpr std::size_t kColumnTypeOffset = 0;
inline constexpr std::size_t kColumnMagicOffset = 1;
inline constexpr std::size_t kColumnNumberOffset = 5;
inline constexpr std::size_t kColumnVarIndexOffset = 7;
inline constexpr std::size_t kColumnUnknownOffset = 9;
inline constexpr std::size_t kColumnSortOrderOffset = 11;
inline constexpr std::size_t kColumnFlagsOffset = 15;
inline constexpr std::size_t kColumnExtFlagsOffset = 16;
inline constexpr std::size_t kColumnFixedOffsetOffset = 21;
inline constexpr std::size_t kColumnLengthOffset = 23;
inline constexpr std::uint8_t kColumnFlagFixed = 0x01;
inline constexpr std::uint8_t kColumnFlagUpdatable = 0x02;
inline constexpr std::uint8_t kColumnFlagSystem = 0x10;
inline constexpr std::uint8_t kColumnExtFlagCompressed = 0x01;
inline constexpr std::uint16_t kSortOrderGeneral = 0x0409;

// The catalog's entries as the engine writes them: the containers' ids, the objects' types and
// the flags of a system object.
inline constexpr std::int32_t kTablesContainerId = 0x0F000001;
inline constexpr std::int32_t kDatabasesContainerId = 0x0F000002;
inline constexpr std::int32_t kContainerParentId = 0x0F000000;
inline constexpr std::int32_t kObjectTypeTable = 1;
inline constexpr std::int32_t kObjectTypeContainer = 3;
inline constexpr std::int32_t kFlagsSystem = static_cast<std::int32_t>(0x80000000u);
// The catalog's flag bits that make an object a system one to readers, which list no table that
// carries either: the system flag above, and 0x2, which the engine sets on some objects of its
// own instead.
inline constexpr std::uint32_t kSystemObjectFlagBits =
    static_cast<std::uint32_t>(kFlagsSystem) | 0x2u;

// Long values (Memo, OLE). The header is a word of flags and length, then the row pointer of a
// value kept out of its row; each row of a chain starts with the pointer to the next (0: none).
inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::size_t kLongValuePointerOffset = 4;
inline constexpr std::size_t kLongValueLinkSize = 4;
inline constexpr std::uint8_t kLongValueInline = 0x80;
inline constexpr std::uint8_t kLongValueSingleRow = 0x40;
inline constexpr std::uint8_t kLongValueChain = 0x00;
// The same flags as bits of the header's first 32-bit word, whose other bits are the length.
inline constexpr std::uint32_t kLongValueInlineBit = std::uint32_t{kLongValueInline} << 24;
inline constexpr std::uint32_t kLongValueSingleRowBit = std::uint32_t{kLongValueSingleRow} << 24;
inline constexpr std::uint32_t kLongValueFlagBits = 0xFF000000u;
inline constexpr std::size_t kMaxLongValueBytes = ~kLongValueFlagBits;

// Usage maps. An inline map is its type, a u32 first page, then one bit per page; a reference map
// names bitmap pages of 4 header bytes, then one bit per page.
inline constexpr std::uint8_t kUsageMapInline = 0x00;
inline constexpr std::uint8_t kUsageMapReference = 0x01;
inline constexpr std::size_t kUsageMapMinimumRowSize = 69;
inline constexpr std::size_t kInlineMapHeaderSize = 5;
inline constexpr std::size_t kBitmapPageHeaderSize = 4;
inline constexpr std::uint64_t kPagesPerBitmapPage = (kPageSize - kBitmapPageHeaderSize) * 8;

enum class ColumnType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
    Complex = 0x12, // of later formats: a 32-bit key, which libmdb reads as a Long Integer
};

// Whether type is one of the above. The engine has others in its own tables (0x11 in
// MSysAccessObjects), which no reader turns into text: libmdb gives "" and a warning on standard
// error for every value of one it is asked to convert.
constexpr bool isColumnType(std::uint8_t type) {
    return (type >= static_cast<std::uint8_t>(ColumnType::Boolean) &&
            type <= static_cast<std::uint8_t>(ColumnType::Memo)) ||
           type == static_cast<std::uint8_t>(ColumnType::Guid) ||
           type == static_cast<std::uint8_t>(ColumnType::Numeric) ||
           type == static_cast<std::uint8_t>(ColumnType::Complex);
}

// Bytes a fixed-length column takes in a row's fixed area; 0 for variable columns and for
// Yes/No, whose value lives in the null mask. Inline: the row crack asks for every value.
constexpr std::size_t fixedSize(ColumnType type) {
    switch (type) {
    case ColumnType::Byte:
        return 1;
    case ColumnType::Integer:
        return 2;
    case ColumnType::Long:
    case ColumnType::Single:
    case ColumnType::Complex:
        return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return 8;
    case ColumnType::Guid:
        return 16;
    case ColumnType::Numeric:
        return 17;
    case ColumnType::Boolean:
    case ColumnType::Binary:
    case ColumnType::Text:
    case ColumnType::Ole:
    case ColumnType::Memo:
        return 0;
    }
    return 0;
}

constexpr bool isLongValue(ColumnType type) {
    return type == ColumnType::Ole || type == ColumnType::Memo;
}

constexpr bool isVariable(ColumnType type) {
    return type == ColumnType::Binary || type == ColumnType::Text || isLongValue(type);
}

// Days since 1899-12-30, as Jet stores dates.
double oleDateFromUnixSeconds(std::int64_t seconds);

} // namespace jet
