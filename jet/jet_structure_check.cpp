#include "jet/jet_structure_check.h"

#include "jet/jet_format.h"
#include "jet/jet_header.h"
#include "jet/jet_long_value.h"
#include "jet/jet_page_source.h"
#include "jet/jet_property_check.h"
#include "jet/jet_table_rows.h"
#include "jet/little_endian.h"
#include "jet/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <unordered_set>
#include <vector>

namespace jet {

namespace {

using Damage = std::optional<std::string>;

// A name longer than this is no name: Jet allows 64 characters.
constexpr std::size_t kMaxColumnNameBytes = 256;
// Jet's limit of fields in a table; every column costs the reader a value buffer.
constexpr std::uint64_t kMaxColumns = 255;

// A column as libmdb takes it from its descriptor.
struct ColumnInfo {
    ColumnPlace place;     // libmdb reads the low byte of the number only
    std::string asciiName; // lower case, for libmdb's case-insensitive binding
};

std::string asciiLowerName(std::span<const std::uint8_t> name) {
    std::string ascii;
    // Plain UTF-16LE or the FF FE compressed form; only ASCII matters for the comparison.
    if (name.size() >= 2 && name[0] == 0xFF && name[1] == 0xFE) {
        for (std::size_t i = 2; i < name.size(); ++i)
            ascii.push_back(static_cast<char>(std::tolower(name[i])));
    } else {
        for (std::size_t i = 0; i + 1 < name.size(); i += 2)
            ascii.push_back(name[i + 1] == 0 ? static_cast<char>(std::tolower(name[i])) : '\x7f');
    }
    return ascii;
}

std::string at(std::uint64_t page) {
    return " (page " + std::to_string(page) + ")";
}

bool bitSet(std::span<const std::uint8_t> bitmap, std::size_t bit) {
    return (bitmap[bit / 8] >> (bit % 8)) & 1u;
}

class StructureCheck {
public:
    explicit StructureCheck(PageSource& pages) : pages_(pages) {}

    Damage table(std::uint64_t definitionPage) {
        std::vector<std::uint8_t> definition;
        if (auto damage = definitionChain(definitionPage, definition))
            return damage;
        return tableDefinition(definitionPage, definition);
    }

private:
    // Joins a definition's pages as readers do: all of the first, then each continuation
    // from its 8-byte header on.
    Damage definitionChain(std::uint64_t first, std::vector<std::uint8_t>& out) {
        std::unordered_set<std::uint64_t> visited;
        std::uint64_t next = first;
        do {
            if (next == kHeaderPage || !pages_.contains(next))
                return "table definition page outside the file" + at(next);
            if (!visited.insert(next).second)
                return "table definition pages form a cycle" + at(next);
            const auto page = pages_.page(static_cast<std::uint32_t>(next));
            if (page[0] != kPageTableDefinition)
                return "not a table definition page" + at(next);
            const std::size_t from = next == first ? 0 : kTdefContinuationDataOffset;
            out.insert(out.end(), page.begin() + static_cast<std::ptrdiff_t>(from), page.end());
            next = readU32(page, kTdefNextPageOffset);
        } while (next != 0);
        return std::nullopt;
    }

    Damage tableDefinition(std::uint64_t page, std::span<const std::uint8_t> definition) {
        const std::uint64_t columns = readU16(definition, kTdefColumnsOffset);
        const std::uint64_t varColumns = readU16(definition, kTdefVarColumnsOffset);
        const std::uint64_t realIndexes = readU32(definition, kTdefRealIndexesOffset);
        if (columns == 0)
            return "table without columns" + at(page);
        if (varColumns > columns)
            return "more variable columns than columns" + at(page);
        if (columns > kMaxColumns)
            return "more columns than a table can have" + at(page);
        std::uint64_t position = kTdefHeaderSize + realIndexes * kTdefIndexSlotSize;
        if (position + columns * kColumnDescriptorSize > definition.size())
            return "column descriptors run past the table definition" + at(page);
        columns_.clear();
        for (std::uint64_t c = 0; c < columns; ++c, position += kColumnDescriptorSize) {
            const auto d = definition.subspan(position, kColumnDescriptorSize);
            ColumnPlace& place = columns_.emplace_back().place;
            place.type = d[kColumnTypeOffset];
            place.number = d[kColumnNumberOffset];
            place.varIndex = readU16(d, kColumnVarIndexOffset);
            place.fixed = (d[kColumnFlagsOffset] & kColumnFlagFixed) != 0;
            place.fixedOffset = readU16(d, kColumnFixedOffsetOffset);
            place.size = place.type == static_cast<std::uint8_t>(ColumnType::Boolean)
                             ? 0
                             : readU16(d, kColumnLengthOffset);
        }
        for (auto& column : columns_) {
            if (position + 2 > definition.size())
                return "column names run past the table definition" + at(page);
            const std::size_t length = readU16(definition, position);
            if (length == 0 || length > kMaxColumnNameBytes)
                return "column name of impossible length" + at(page);
            position += 2;
            if (position + length > definition.size())
                return "column names run past the table definition" + at(page);
            column.asciiName = asciiLowerName(definition.subspan(position, length));
            position += length;
        }
        // libmdb orders the columns by number with an unstable sort: equal numbers would
        // make the order, and so what it reads, unpredictable.
        std::sort(columns_.begin(), columns_.end(), [](const ColumnInfo& a, const ColumnInfo& b) {
            return a.place.number < b.place.number;
        });
        for (std::size_t c = 1; c < columns_.size(); ++c)
            if (columns_[c].place.number == columns_[c - 1].place.number)
                return "two columns with one number" + at(page);
        std::span<const std::uint8_t> ownedMap;
        if (auto damage = usageMap(readU32(definition, kTdefOwnedMapOffset), &ownedMap))
            return "owned-pages map: " + *damage + ", table" + at(page);
        if (auto damage = usageMap(readU32(definition, kTdefFreeMapOffset), nullptr))
            return "free-space map: " + *damage + ", table" + at(page);
        return rows(static_cast<std::uint32_t>(page), ownedMap, varColumns > 0);
    }

    // A table's walk over its rows, as RowLocator takes it.
    struct Walk {
        std::uint32_t definitionPage;
        std::span<const std::uint8_t> ownedMap;
        std::span<const ColumnPlace> places;
        bool hasVariableColumns;
    };

    // Every row the reader reads for the table, walked as the reader walks them: a row it
    // cannot read makes the file damaged, as does a value in it that cannot be read. A large
    // table's walk is cut into runs that cores look at side by side, where reading the pages
    // changes nothing that they share; the damage reported is the first in the walk's order,
    // as a walk from the start would find it.
    Damage rows(std::uint32_t definitionPage, std::span<const std::uint8_t> ownedMap,
                bool hasVariableColumns) {
        std::vector<ColumnPlace> places;
        for (const ColumnInfo& column : columns_)
            places.push_back(column.place);
        const auto runs = pages_.readsWithoutChange()
                              ? splitWalk(pages_, definitionPage, ownedMap, kPagesWorthAThread)
                              : std::vector<WalkRun>(1);
        const Walk walk{definitionPage, ownedMap, places, hasVariableColumns};
        if (runs.size() == 1)
            return rowsOf(walk, runs.front());
        std::vector<Damage> damage(runs.size());
        std::atomic<std::size_t> nextRun{0};
        runSideBySide(sideBySideParts(runs.size()), [&](std::size_t) {
            for (std::size_t r; (r = nextRun.fetch_add(1)) < runs.size();)
                damage[r] = rowsOf(walk, runs[r]);
        });
        for (auto& found : damage)
            if (found)
                return found;
        return std::nullopt;
    }

    Damage rowsOf(const Walk& walk, WalkRun run) const {
        const bool catalog = walk.definitionPage == kCatalogDefinitionPage;
        // Only long values are read beyond the row itself.
        const bool hasLongValues =
            std::any_of(walk.places.begin(), walk.places.end(), [](const ColumnPlace& place) {
                return isLongValue(static_cast<ColumnType>(place.type));
            });
        RowLocator locator(pages_, walk.definitionPage, walk.ownedMap, walk.places,
                           walk.hasVariableColumns, run);
        while (const auto row = locator.next()) {
            if (!hasLongValues)
                continue;
            if (auto damage = values(row->page, locator.fields(), catalog))
                return *damage + ", row " + std::to_string(locator.rowNumber()) + at(row->page);
        }
        if (const auto damage = locator.damage())
            return std::string(*damage) + ", row " + std::to_string(locator.rowNumber()) +
                   " of a data page of the table" + at(walk.definitionPage);
        return std::nullopt;
    }

    // The long values of a row that a reader reads: our reader gives a Memo value whole (cycles
    // and all) or refuses the file, and must not fail later; libmdb reads the OLE values, among
    // them the catalog's properties.
    Damage values(std::uint32_t page, const CrackedRow& row, bool catalog) const {
        const auto bytes = pages_.page(page);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const FieldPlace& field = row.fields[c];
            if (!field.mayBeRead())
                continue;
            const auto value = bytes.subspan(field.start, field.size);
            const auto type = static_cast<ColumnType>(columns_[c].place.type);
            if (type == ColumnType::Memo && !value.empty() && !canReadLongValue(pages_, value))
                return std::string("Memo value that cannot be read whole");
            if (type == ColumnType::Ole) {
                if (auto damage = longValue(value, catalog && isPropertyColumn(columns_[c])))
                    return damage;
            }
        }
        return std::nullopt;
    }

    // libmdb binds the catalog's properties by name, the first column (in number order)
    // whose name matches.
    bool isPropertyColumn(const ColumnInfo& column) const {
        const auto first = std::find_if(columns_.begin(), columns_.end(), [](const ColumnInfo& c) {
            return c.asciiName == "lvprop";
        });
        return first != columns_.end() && &*first == &column;
    }

    // A Memo or OLE value: inline, one long-value row, or a chain of them. libmdb follows a
    // chain until its pointer is 0, and a cycle of rows keeps it going for ever. The
    // catalog's property blobs are assembled as libmdb assembles them and parsed.
    Damage longValue(std::span<const std::uint8_t> value, bool propertyBlob) const {
        if (value.size() < kLongValueHeaderSize)
            return std::nullopt; // libmdb reads it as empty
        const std::uint32_t header = readU32(value, 0);
        // The data is only gathered for the properties: of any other value only a cycle counts.
        std::vector<std::uint8_t> blob;
        if (header & kLongValueInlineBit) {
            if (propertyBlob)
                blob.assign(value.begin() + kLongValueHeaderSize, value.end());
        } else if (header & kLongValueSingleRowBit) {
            const RowPointer pointer = decodeRowPointer(readU32(value, kLongValuePointerOffset));
            if (const auto extent = pages_.findRow(pointer); extent && propertyBlob) {
                const auto bytes = pages_.page(pointer.page);
                blob.assign(bytes.begin() + static_cast<std::ptrdiff_t>(extent->start),
                            bytes.begin() + static_cast<std::ptrdiff_t>(extent->end));
            }
        } else if ((header & kLongValueFlagBits) == 0) {
            std::set<std::uint32_t> visited;
            std::uint32_t pointer = readU32(value, kLongValuePointerOffset);
            while (pointer != 0) {
                if (!visited.insert(pointer).second)
                    return std::string("long value chain forms a cycle");
                const RowPointer link = decodeRowPointer(pointer);
                const auto extent = pages_.findRow(link);
                if (!extent || extent->size() < kLongValueLinkSize)
                    break; // libmdb stops here
                const auto bytes = pages_.page(link.page);
                if (propertyBlob)
                    blob.insert(blob.end(),
                                bytes.begin() +
                                    static_cast<std::ptrdiff_t>(extent->start + kLongValueLinkSize),
                                bytes.begin() + static_cast<std::ptrdiff_t>(extent->end));
                pointer = readU32(bytes, extent->start);
            }
        }
        if (propertyBlob)
            return findPropertyBlobDamage(blob);
        return std::nullopt;
    }

    // A usage map is a row on a data page, named by a page/row pointer. Only the owned-pages
    // map is walked when rows are read, and given to walked; the free-space map only has to be
    // there.
    Damage usageMap(std::uint32_t pointer, std::span<const std::uint8_t>* walked) {
        const auto [page, row] = decodeRowPointer(pointer);
        if (page == kHeaderPage || !pages_.contains(page))
            return "page outside the file" + at(page);
        if (pages_.page(page)[0] != kPageData)
            return "not on a data page" + at(page);
        // An empty map row is refused here whichever libmdb is installed: 1.0.0 (Debian 12)
        // copies an empty owned-pages map and then reads its type byte past the copy, 1.0.1
        // (Debian 13) refuses the table in mdb_read_table. Both maps are held to it, so the
        // file is damaged on both releases alike.
        const auto extent = pages_.findRow(page, row);
        if (!extent || extent->size() == 0)
            return "row " + std::to_string(row) + " missing or out of its page" + at(page);
        if (!walked)
            return std::nullopt;
        const auto map = pages_.page(page).subspan(extent->start, extent->size());
        *walked = map;
        if (map.size() < kInlineMapHeaderSize)
            return "shorter than its header" + at(page);
        if (map[0] == kUsageMapInline)
            return inlineMap(map);
        if (map[0] == kUsageMapReference)
            return referenceMap(map);
        return "unknown map type " + std::to_string(map[0]) + at(page);
    }

    Damage inlineMap(std::span<const std::uint8_t> map) {
        const std::uint64_t first = readU32(map, 1);
        const auto bitmap = map.subspan(kInlineMapHeaderSize);
        for (std::size_t bit = 0; bit < bitmap.size() * 8; ++bit) {
            if (!bitSet(bitmap, bit))
                continue;
            if (!pages_.contains(first + bit))
                return "names a page outside the file" + at(first + bit);
        }
        return std::nullopt;
    }

    Damage referenceMap(std::span<const std::uint8_t> map) {
        const std::size_t entries = (map.size() - 1) / 4;
        for (std::size_t k = 0; k < entries; ++k) {
            const std::uint32_t bitmapPage = readU32(map, 1 + 4 * k);
            if (bitmapPage == 0)
                continue;
            if (!pages_.contains(bitmapPage))
                return "bitmap page outside the file" + at(bitmapPage);
            const auto bytes = pages_.page(bitmapPage);
            if (bytes[0] != kPageUsageBitmap)
                return "not a usage bitmap page" + at(bitmapPage);
            const auto bitmap = bytes.subspan(kBitmapPageHeaderSize);
            for (std::size_t bit = 0; bit < bitmap.size() * 8; ++bit) {
                if (!bitSet(bitmap, bit))
                    continue;
                const std::uint64_t named = k * kPagesPerBitmapPage + bit;
                if (!pages_.contains(named))
                    return "names a page outside the file" + at(named);
            }
        }
        return std::nullopt;
    }

    PageSource& pages_;
    std::vector<ColumnInfo> columns_; // in libmdb's order, by number
};

} // namespace

std::optional<std::string> findFileDamage(std::span<const std::uint8_t> file,
                                          const HeaderInfo& header) {
    if (file.size() % kPageSize != 0)
        return "the file is not a whole number of pages";
    if (file.size() < (kCatalogDefinitionPage + 1) * kPageSize)
        return "the file ends before the catalog";
    if (file[0] != kPageDatabaseDefinition)
        return "page 0 is not a database definition page";
    if (header.format != FileFormat::Jet4)
        return "not a Jet 4.0 file";
    return std::nullopt;
}

std::optional<std::string> findTableDamage(PageSource& pages, std::uint64_t definitionPage) {
    return StructureCheck(pages).table(definitionPage);
}

std::optional<std::string> findStructuralDamage(std::span<const std::uint8_t> file) {
    return findTableDamage(file, kCatalogDefinitionPage);
}

std::optional<std::string> findTableDamage(std::span<const std::uint8_t> file,
                                           std::uint64_t definitionPage) {
    const auto header = decodeHeader(file);
    if (auto damage = findFileDamage(file, header))
        return damage;
    PageSource pages(file, header.dbKey);
    return findTableDamage(pages, definitionPage);
}

} // namespace jet
