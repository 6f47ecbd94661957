#include "jet/jet_catalog_check.h"

#include "jet/jet_column_name.h"
#include "jet/jet_format.h"
#include "jet/jet_property_check.h"
#include "jet/little_endian.h"

#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace jet {

namespace {

using Damage = std::optional<std::string>;

struct BoundColumn {
    std::string_view name; // as libmdb asks for it
    ColumnType type;       // as the engine makes it
};

// What mdb_read_catalog binds, in the order it binds them; the type is the one whose text libmdb
// gives without reading anything but the value's own bytes.
constexpr std::array<BoundColumn, 5> kBound{{{"Id", ColumnType::Long},
                                             {"Name", ColumnType::Text},
                                             {"Type", ColumnType::Integer},
                                             {"Flags", ColumnType::Long},
                                             {"LvProp", ColumnType::Ole}}};
constexpr std::size_t kTypeColumn = 2;
constexpr std::size_t kPropertiesColumn = 4;

// The catalog's Type of a table, the only rows libmdb reads the properties of.
constexpr std::int16_t kTableType = 1;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view name) {
    std::string lower;
    for (const char c : name)
        lower.push_back(lowerAscii(c));
    return lower;
}

// A row of a long-value page that a pointer names, as libmdb finds it (mdb_find_pg_row, which
// looks at neither the page's kind nor its owner: we do, since the engine keeps long values
// nowhere else). A page outside the file is no such page: libmdb reads one past the end as zeros,
// and prints that it is beyond the end for one further on.
std::optional<std::span<const std::uint8_t>> longValueRow(PageSource& pages,
                                                          std::uint32_t pointer) {
    const RowPointer at = decodeRowPointer(pointer);
    if (at.page == kHeaderPage || !pages.contains(at.page))
        return std::nullopt;
    const auto bytes = pages.page(at.page);
    if (bytes[0] != kPageData || readU32(bytes, kDataOwnerOffset) != kLvalPageOwner)
        return std::nullopt;
    const auto extent = pages.findRow(at);
    if (!extent)
        return std::nullopt;
    return bytes.subspan(extent->start, extent->size());
}

// The bytes mdb_ole_read_full gathers for the value at field, into blob. libmdb copies the 12
// bytes of a long value's header from the value's start whatever the value's length, so a
// shorter value would have it take the row's trailer, or the next row, for a header and follow
// the pointer in it. It then takes the data from the value's row when the header says so, from
// one long-value row, or from a chain of them up to a pointer of 0.
Damage gatherProperties(PageSource& pages, std::span<const std::uint8_t> page,
                        const FieldPlace& field, std::vector<std::uint8_t>& blob) {
    if (field.size < kLongValueHeaderSize)
        return std::string("properties shorter than a long value's header");
    const auto value = page.subspan(field.start, field.size);
    const std::uint32_t header = readU32(value, 0);
    const std::uint32_t pointer = readU32(value, kLongValuePointerOffset);
    if (header & kLongValueInlineBit) {
        blob.assign(value.begin() + kLongValueHeaderSize, value.end());
        return std::nullopt;
    }
    if (header & kLongValueSingleRowBit) {
        const auto row = longValueRow(pages, pointer);
        if (!row)
            return std::string("properties' pointer names no row of a long-value page");
        blob.assign(row->begin(), row->end());
        return std::nullopt;
    }
    // libmdb prints that it does not know such flags.
    if (header & kLongValueFlagBits)
        return std::string("properties with long-value flags of no known kind");
    std::set<std::uint32_t> visited;
    for (std::uint32_t next = pointer; next != 0;) {
        if (!visited.insert(next).second)
            return std::string("properties' long-value chain forms a cycle");
        const auto row = longValueRow(pages, next);
        if (!row || row->size() < kLongValueLinkSize)
            return std::string("properties' chain names no row of a long-value page");
        blob.insert(blob.end(), row->begin() + kLongValueLinkSize, row->end());
        next = readU32(*row, 0);
    }
    return std::nullopt;
}

} // namespace

std::string libmdbNameKey(std::span<const std::uint8_t> stored) {
    std::string key;
    for (const std::uint16_t unit : libmdbNameUnits(stored)) {
        if (unit == 0)
            break; // where libmdb's C string ends
        key.push_back(unit < 0x80 ? lowerAscii(static_cast<char>(unit)) : '\x7f');
    }
    return key;
}

std::optional<std::string> findCatalogColumns(std::span<const ColumnPlace> columns,
                                              std::span<const std::string> nameKeys,
                                              CatalogColumns& found) {
    std::array<std::size_t, kBound.size()> at{};
    for (std::size_t b = 0; b < kBound.size(); ++b) {
        const std::string key = lowerAscii(kBound[b].name);
        std::size_t c = 0;
        while (c < nameKeys.size() && nameKeys[c] != key)
            ++c;
        if (c == nameKeys.size())
            return "catalog without its column " + std::string(kBound[b].name);
        if (columns[c].type != static_cast<std::uint8_t>(kBound[b].type))
            return "catalog column " + std::string(kBound[b].name) + " of another type";
        at[b] = c;
    }
    found = {at[kTypeColumn], at[kPropertiesColumn]};
    return std::nullopt;
}

std::optional<std::string> findCatalogRowDamage(PageSource& pages, std::uint32_t page,
                                                const CrackedRow& row,
                                                const CatalogColumns& columns) {
    const FieldPlace& type = row.fields[columns.type];
    const FieldPlace& properties = row.fields[columns.properties];
    // A NULL Type is 0 to libmdb. Where the null bit lies past the page, libmdb may read the
    // value all the same.
    if (!type.mayBeRead() || !properties.mayBeRead())
        return std::nullopt;
    const auto bytes = pages.page(page);
    if (static_cast<std::int16_t>(readU16(bytes, type.start)) != kTableType)
        return std::nullopt;
    std::vector<std::uint8_t> blob;
    if (auto damage = gatherProperties(pages, bytes, properties, blob))
        return damage;
    return findPropertyBlobDamage(blob);
}

} // namespace jet
