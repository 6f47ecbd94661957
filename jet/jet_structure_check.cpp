#include "jet/jet_structure_check.h"

#include "base/side_by_side.h"
#include "jet/jet_catalog_check.h"
#include "jet/jet_column_name.h"
#include "jet/jet_format.h"
#include "jet/jet_header.h"
#include "jet/jet_long_value.h"
#include "jet/jet_page_source.h"
#include "jet/jet_table_rows.h"
#include "jet/little_endian.h"

#include <algorithm>
#include <atomic>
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
    ColumnPlace place;   // libmdb reads the low byte of the number only
    std::string nameKey; // for libmdb's binding by name (libmdbNameKey)
    std::string name;    // as libmdb gives it (libmdbName)
};

std::string at(std::uint64_t page) {
    return " (page " + std::to_string(page) + ")";
}

bool bitSet(std::span<const std::uint8_t> bitmap, std::size_t bit) {
    return (bitmap[bit / 8] >> (bit % 8)) & 1u;
}

class StructureCheck {
public:
    // learned, when given, receives what the check read of a table it finds sound.
    StructureCheck(PageSource& pages, CheckedTable* learned) : pages_(pages), learned_(learned) {}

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
            column.nameKey = libmdbNameKey(definition.subspan(position, length));
            if (learned_)
                column.name = libmdbName(definition.subspan(position, length));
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
        std::vector<ColumnPlace> places;
        for (const ColumnInfo& column : columns_)
            places.push_back(column.place);
        if (page == kCatalogDefinitionPage) {
            std::vector<std::string> keys;
            for (const ColumnInfo& column : columns_)
                keys.push_back(column.nameKey);
            if (auto damage = findCatalogColumns(places, keys, catalog_))
                return *damage + at(page);
        }
        std::span<const std::uint8_t> ownedMap;
        if (auto damage = usageMap(readU32(definition, kTdefOwnedMapOffset), &ownedMap,
                                   static_cast<std::uint32_t>(page)))
            return "owned-pages map: " + *damage + ", table" + at(page);
        if (auto damage = usageMap(readU32(definition, kTdefFreeMapOffset), nullptr, 0))
            return "free-space map: " + *damage + ", table" + at(page);
        auto damage =
            rows({pages_, static_cast<std::uint32_t>(page), ownedMap, places, varColumns > 0});
        if (!damage && learned_) {
            learned_->columnNames.clear();
            for (ColumnInfo& column : columns_)
                learned_->columnNames.push_back(std::move(column.name));
            learned_->columns = std::move(places);
            learned_->ownedPagesMap.assign(ownedMap.begin(), ownedMap.end());
            learned_->hasVariableColumns = varColumns > 0;
        }
        return damage;
    }

    // Every row the reader reads for the table, walked as the reader walks them: a row it
    // cannot read makes the file damaged, as does a value in it that cannot be read. A large
    // table's walk is cut into runs that cores look at side by side, where reading the pages
    // changes nothing that they share; the damage reported is the first in the walk's order,
    // as a walk from the start would find it.
    Damage rows(const TableWalk& walk) {
        const auto runs = pages_.readsWithoutChange() ? splitWalk(walk, kPagesWorthAThread)
                                                      : std::vector<WalkRun>(1);
        if (runs.size() == 1)
            return rowsOf(walk, runs.front());
        std::vector<Damage> damage(runs.size());
        std::atomic<std::size_t> nextRun{0};
        base::runSideBySide(base::sideBySideParts(runs.size()), [&](std::size_t) {
            for (std::size_t r; (r = nextRun.fetch_add(1)) < runs.size();)
                damage[r] = rowsOf(walk, runs[r]);
        });
        for (auto& found : damage)
            if (found)
                return found;
        return std::nullopt;
    }

    Damage rowsOf(const TableWalk& walk, WalkRun run) const {
        const bool catalog = walk.definitionPage == kCatalogDefinitionPage;
        // Only long values are read beyond the row itself.
        const bool hasLongValues =
            std::any_of(walk.columns.begin(), walk.columns.end(), [](const ColumnPlace& place) {
                return isLongValue(static_cast<ColumnType>(place.type));
            });
        RowLocator locator(walk, run);
        while (const auto row = locator.next()) {
            if (!hasLongValues)
                continue;
            auto damage = values(row->page, locator.fields());
            if (!damage && catalog)
                damage = findCatalogRowDamage(pages_, row->page, locator.fields(), catalog_);
            if (damage)
                return *damage + ", row " + std::to_string(locator.rowNumber()) + at(row->page);
        }
        if (const auto damage = locator.damage())
            return std::string(*damage) + ", row " + std::to_string(locator.rowNumber()) +
                   " of a data page of the table" + at(walk.definitionPage);
        return std::nullopt;
    }

    // The long values of a row that our reader reads: it gives a Memo value whole or refuses the
    // file, and must not fail later. Of an OLE value, which no reader follows (the catalog's
    // properties aside, see jet_catalog_check.h), a chain that comes back on itself is refused
    // all the same.
    Damage values(std::uint32_t page, const CrackedRow& row) const {
        const auto bytes = pages_.page(page);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const FieldPlace& field = row.fields[c];
            if (!field.mayBeRead())
                continue;
            const auto value = bytes.subspan(field.start, field.size);
            const auto type = static_cast<ColumnType>(columns_[c].place.type);
            if (type == ColumnType::Memo && !value.empty() && !canReadLongValue(pages_, value))
                return std::string("Memo value that cannot be read whole");
            if (type == ColumnType::Ole && chainComesBack(value))
                return std::string("long value chain forms a cycle");
        }
        return std::nullopt;
    }

    bool chainComesBack(std::span<const std::uint8_t> value) const {
        if (value.size() < kLongValueHeaderSize || (readU32(value, 0) & kLongValueFlagBits) != 0)
            return false;
        std::set<std::uint32_t> visited;
        for (std::uint32_t pointer = readU32(value, kLongValuePointerOffset); pointer != 0;) {
            if (!visited.insert(pointer).second)
                return true;
            const RowPointer link = decodeRowPointer(pointer);
            const auto extent = pages_.findRow(link);
            if (!extent || extent->size() < kLongValueLinkSize)
                return false;
            pointer = readU32(pages_.page(link.page), extent->start);
        }
        return false;
    }

    // A usage map is a row on a data page, named by a page/row pointer. Only the owned-pages
    // map is walked when rows are read, and given to walked; the free-space map only has to be
    // there.
    Damage usageMap(std::uint32_t pointer, std::span<const std::uint8_t>* walked,
                    std::uint32_t definitionPage) {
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
            return inlineMap(map, definitionPage);
        if (map[0] == kUsageMapReference)
            return referenceMap(map, definitionPage);
        return "unknown map type " + std::to_string(map[0]) + at(page);
    }

    // A page the owned-pages map names. The walk over the rows starts after page 0, so that one
    // is never read; every other must be in the file and a data page of the table: libmdb reads
    // the others too, and says on standard error that they do not match.
    Damage mappedPage(std::uint64_t named, std::uint32_t definitionPage) {
        if (named == kHeaderPage)
            return std::nullopt;
        if (!pages_.contains(named))
            return "names a page outside the file" + at(named);
        const auto bytes = pages_.page(static_cast<std::uint32_t>(named));
        if (bytes[0] != kPageData || readU32(bytes, kDataOwnerOffset) != definitionPage)
            return "names a page that is no data page of the table" + at(named);
        return std::nullopt;
    }

    Damage inlineMap(std::span<const std::uint8_t> map, std::uint32_t definitionPage) {
        const std::uint64_t first = readU32(map, 1);
        const auto bitmap = map.subspan(kInlineMapHeaderSize);
        for (std::size_t bit = 0; bit < bitmap.size() * 8; ++bit) {
            if (!bitSet(bitmap, bit))
                continue;
            if (auto damage = mappedPage(first + bit, definitionPage))
                return damage;
        }
        return std::nullopt;
    }

    Damage referenceMap(std::span<const std::uint8_t> map, std::uint32_t definitionPage) {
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
                if (auto damage = mappedPage(k * kPagesPerBitmapPage + bit, definitionPage))
                    return damage;
            }
        }
        return std::nullopt;
    }

    PageSource& pages_;
    CheckedTable* learned_;
    std::vector<ColumnInfo> columns_; // in libmdb's order, by number
    CatalogColumns catalog_;          // of the catalog's definition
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
    return StructureCheck(pages, nullptr).table(definitionPage);
}

std::optional<std::string> findTableDamage(PageSource& pages, std::uint64_t definitionPage,
                                           CheckedTable& learned) {
    return StructureCheck(pages, &learned).table(definitionPage);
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
