#include "jet/jet_writer.h"

#include "base/replacing_file.h"
#include "base/unicode.h"
#include "jet/jet_data_page.h"
#include "jet/jet_header.h"
#include "jet/jet_object_name.h"
#include "jet/jet_page_source.h"
#include "jet/jet_row_encoder.h"
#include "jet/jet_table_definition.h"
#include "jet/little_endian.h"
#include "jet/password_rule.h"

#include <algorithm>
#include <cctype>

namespace jet {

namespace {

constexpr std::size_t kInlineMapBitmapMinimum = kUsageMapMinimumRowSize - kInlineMapHeaderSize;
// The global map marks free pages; an inline map of the minimum size covers this many.
constexpr std::size_t kGlobalMapPages = kInlineMapBitmapMinimum * 8;

std::vector<Column> catalogColumns() {
    using T = ColumnType;
    return {{"Id", T::Long},
            {"ParentId", T::Long},
            {"Name", T::Text},
            {"Type", T::Integer},
            {"DateCreate", T::DateTime},
            {"DateUpdate", T::DateTime},
            {"Owner", T::Binary},
            {"Flags", T::Long},
            {"Database", T::Memo},
            {"Connect", T::Memo},
            {"ForeignName", T::Text},
            {"RmtInfoShort", T::Binary},
            {"RmtInfoLong", T::Ole},
            {"Lv", T::Ole},
            {"LvProp", T::Ole},
            {"LvModule", T::Ole},
            {"LvExtra", T::Ole}};
}

Row catalogRow(std::int32_t id, std::int32_t parentId, const std::string& name, std::int32_t type,
               double date, std::int32_t flags) {
    Row row(17);
    row[0] = id;
    row[1] = parentId;
    row[2] = name;
    row[3] = type;
    row[4] = date;
    row[5] = date;
    row[7] = flags;
    return row;
}

// An inline usage map: a start page and one bit per page from there.
std::vector<std::uint8_t> inlineUsageMap(std::uint32_t firstPage, std::size_t pageCount,
                                         bool marked) {
    const std::size_t bitmapSize = std::max(kInlineMapBitmapMinimum, (pageCount + 7) / 8);
    std::vector<std::uint8_t> row(kInlineMapHeaderSize + bitmapSize, 0);
    row[0] = kUsageMapInline;
    writeU32(row, 1, pageCount > 0 ? firstPage : 0);
    if (marked)
        for (std::size_t i = 0; i < pageCount; ++i)
            row[kInlineMapHeaderSize + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return row;
}

struct PlacedTable {
    TableLayout layout;
    const Table* source = nullptr;
    std::vector<std::uint8_t> definition;
    std::uint32_t definitionPage = 0;
    std::vector<std::vector<std::uint8_t>> rows;
    std::uint32_t firstDataPage = 0;
    std::size_t dataPageCount = 0;
    std::uint32_t ownedMap = 0;
    std::uint32_t freeMap = 0;
};

void appendPages(std::vector<Page>& file, std::vector<Page> pages) {
    file.insert(file.end(), std::make_move_iterator(pages.begin()),
                std::make_move_iterator(pages.end()));
}

void checkTableNames(const std::vector<Table>& tables) {
    std::vector<std::string> seen{"msysobjects"};
    for (const Table& table : tables) {
        checkTableName(table.name);
        const std::string folded = base::asciiLower(table.name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end())
            throw JetWriteError("duplicate table name " + table.name);
        seen.push_back(folded);
    }
}

// The catalog first, then the user tables, each with its definition pages numbered from the
// first page after the catalog's definition; returns the first page after them all.
std::uint32_t placeDefinitions(std::vector<PlacedTable>& placed, const Table& catalog,
                               const std::vector<Table>& tables) {
    placed.resize(tables.size() + 1);
    placed[0].layout = layoutTable(catalog.name, catalog.columns);
    placed[0].source = &catalog;
    placed[0].definitionPage = kCatalogDefinitionPage;
    std::uint32_t nextPage = kCatalogDefinitionPage + 1;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        PlacedTable& table = placed[t + 1];
        table.layout = layoutTable(tables[t].name, tables[t].columns);
        table.source = &tables[t];
        // The definition's size does not depend on the pointers filled in later.
        const auto size = encodeTableDefinition({&table.layout}).size();
        table.definitionPage = nextPage;
        nextPage += static_cast<std::uint32_t>(tableDefinitionPageCount(size));
    }
    return nextPage;
}

// The catalog's rows: its two containers, itself and one row per user table.
std::vector<Row> catalogRows(const std::vector<PlacedTable>& placed, double creationDate) {
    std::vector<Row> rows{catalogRow(kTablesContainerId, kContainerParentId, "Tables",
                                     kObjectTypeContainer, creationDate, kFlagsSystem),
                          catalogRow(kDatabasesContainerId, kContainerParentId, "Databases",
                                     kObjectTypeContainer, creationDate, kFlagsSystem),
                          catalogRow(static_cast<std::int32_t>(kCatalogDefinitionPage),
                                     kTablesContainerId, "MSysObjects", kObjectTypeTable,
                                     creationDate, kFlagsSystem)};
    for (std::size_t t = 1; t < placed.size(); ++t)
        rows.push_back(catalogRow(static_cast<std::int32_t>(placed[t].definitionPage),
                                  kTablesContainerId, placed[t].source->name, kObjectTypeTable,
                                  creationDate, 0));
    return rows;
}

void encodeRows(PlacedTable& table, const std::vector<Row>& rows, LongValueStore& longValues) {
    table.rows.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        table.rows.push_back(encodeRow(table.layout, rows[r], r, longValues));
}

void appendDataPages(std::vector<Page>& file, std::vector<PlacedTable>& placed) {
    for (PlacedTable& table : placed) {
        table.firstDataPage = static_cast<std::uint32_t>(file.size());
        auto packed = packRows(table.rows, table.definitionPage, table.firstDataPage);
        table.dataPageCount = packed.pages.size();
        appendPages(file, std::move(packed.pages));
    }
}

// Each table's owned-pages map (its data pages) and an empty free-space map.
void appendUsageMaps(std::vector<Page>& file, std::vector<PlacedTable>& placed) {
    std::vector<std::vector<std::uint8_t>> mapRows;
    for (const PlacedTable& table : placed) {
        mapRows.push_back(inlineUsageMap(table.firstDataPage, table.dataPageCount, true));
        mapRows.push_back(inlineUsageMap(0, 0, false));
    }
    for (const auto& row : mapRows)
        if (row.size() > kMaxRowSize)
            throw JetWriteError("a table spans more pages than one usage map can name");
    auto maps = packRows(mapRows, 0, static_cast<std::uint32_t>(file.size()));
    appendPages(file, std::move(maps.pages));
    for (std::size_t t = 0; t < placed.size(); ++t) {
        placed[t].ownedMap = maps.pointers[2 * t];
        placed[t].freeMap = maps.pointers[2 * t + 1];
    }
}

void fillDefinitions(std::vector<Page>& file, const std::vector<PlacedTable>& placed) {
    for (const PlacedTable& table : placed) {
        const auto definition = encodeTableDefinition(
            {&table.layout, &table == &placed[0], static_cast<std::uint32_t>(table.rows.size()),
             table.ownedMap, table.freeMap});
        auto pages = paginateTableDefinition(definition, table.definitionPage);
        std::copy(pages.begin(), pages.end(), file.begin() + table.definitionPage);
    }
}

// The global map: Access marks the pages past the end of the file as free.
Page globalUsageMap(std::size_t pageCount) {
    DataPageBuilder global(kGlobalUsageMapPage);
    std::vector<std::uint8_t> freePages(kUsageMapMinimumRowSize, 0);
    for (std::size_t p = pageCount; p < kGlobalMapPages; ++p)
        freePages[kInlineMapHeaderSize + p / 8] |= static_cast<std::uint8_t>(1u << (p % 8));
    global.add(freePages);
    global.add(std::vector<std::uint8_t>(kUsageMapMinimumRowSize, 0));
    return global.page();
}

std::vector<std::uint8_t> encodedFile(const std::vector<Page>& file, std::uint32_t dbKey) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(file.size() * kPageSize);
    for (const Page& page : file)
        bytes.insert(bytes.end(), page.begin(), page.end());
    // Each page's key stream laid over it encodes it as laying it over again decodes it, so the
    // readers' own function serves.
    decodePages(bytes, 0, dbKey);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> writeDatabase(const std::vector<Table>& tables,
                                        const WriteSettings& settings) {
    const std::u16string password = checkedPassword(settings.password);
    checkTableNames(tables);

    // Page order: header, global map, catalog definition, user definitions, long values,
    // catalog rows, user rows, usage maps. Everything a page points to is numbered before it.
    const Table catalog{"MSysObjects", catalogColumns(), {}};
    std::vector<PlacedTable> placed;
    const std::uint32_t definitionsEnd = placeDefinitions(placed, catalog, tables);

    LongValueStore longValues(definitionsEnd);
    encodeRows(placed[0], catalogRows(placed, settings.creationDate), longValues);
    for (std::size_t t = 1; t < placed.size(); ++t)
        encodeRows(placed[t], placed[t].source->rows, longValues);

    std::vector<Page> file(definitionsEnd); // the definition pages are filled in last
    appendPages(file, longValues.takePages());
    appendDataPages(file, placed);
    appendUsageMaps(file, placed);
    fillDefinitions(file, placed);
    file[kGlobalUsageMapPage] = globalUsageMap(file.size());
    file[kHeaderPage] = encodeHeader({password, settings.dbKey, settings.creationDate});
    return encodedFile(file, settings.dbKey);
}

void writeDatabaseFile(const std::filesystem::path& path, const std::vector<Table>& tables,
                       const WriteSettings& settings) {
    const auto bytes = writeDatabase(tables, settings);
    base::ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace jet
