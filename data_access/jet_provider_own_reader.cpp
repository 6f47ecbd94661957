// The table reader on Windows, where there is no libmdb: the tables are listed from the catalog
// as our structural check read it, the same entries in the same order as libmdb's
// mdb_read_catalog gives them on Debian, and a table is read through StoredRows alone. A table
// with a column type StoredRows does not decode (numbers other than integers, dates, GUIDs, OLE
// and Binary values) is refused as one the provider cannot read; the name tables have none.

#include "data_access/jet_provider.h"
#include "data_access/provider_errors.h"
#include "data_access/stored_rows.h"
#include "jet/jet_format.h"

#include <QByteArray>
#include <algorithm>

namespace ename::data_access {

namespace {

struct CatalogEntry {
    std::string name;
    std::uint32_t definitionPage = 0;
    std::uint32_t flags = 0;
};

// The catalog's column named name, as libmdb binds it by name (ignoring the case of ASCII
// letters); a catalog without one, or with one of a type StoredRows does not read, is damaged
// (the structural check holds each to the engine's own type, findCatalogColumns).
std::size_t catalogColumn(const jet::CheckedTable& catalog, std::string_view name,
                          const QString& path) {
    for (std::size_t c = 0; c < catalog.columnNames.size(); ++c)
        if (QString::fromStdString(catalog.columnNames[c])
                .compare(QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                         Qt::CaseInsensitive) == 0) {
            if (!StoredRows::decodes(catalog.columns[c].type))
                failDamagedFile(path);
            return c;
        }
    failDamagedFile(path);
}

// The catalog's tables in the order of its rows, as libmdb reads them: a row's Type as a number
// (1 a table), its Id's low 24 bits the page its definition starts on, its Flags.
std::vector<CatalogEntry> readCatalogTables(const std::shared_ptr<jet::Database>& database,
                                            const QString& path) {
    const jet::CheckedTable* catalog = database->checkedTable(jet::kCatalogDefinitionPage);
    if (!catalog)
        failDamagedFile(path);
    const std::size_t id = catalogColumn(*catalog, "Id", path);
    const std::size_t name = catalogColumn(*catalog, "Name", path);
    const std::size_t type = catalogColumn(*catalog, "Type", path);
    const std::size_t flags = catalogColumn(*catalog, "Flags", path);
    StoredRows rows(database, jet::kCatalogDefinitionPage, *catalog, path);
    std::vector<CatalogEntry> tables;
    for (std::size_t r = 0; rows.hasRow(r); ++r) {
        if (rows.value(r, type).toLongLong() != jet::kObjectTypeTable)
            continue;
        const QByteArray utf8 = rows.value(r, name).toUtf8();
        tables.push_back({std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                          static_cast<std::uint32_t>(rows.value(r, id).toLongLong() & 0x00FFFFFF),
                          static_cast<std::uint32_t>(rows.value(r, flags).toLongLong())});
    }
    return tables;
}

} // namespace

const LibMdb* readerLibrary() {
    return nullptr;
}

// Nothing is kept beyond the file's own model.
struct JetProvider::ReaderState {};

// Made and ended where the reader's state is known.
JetProvider::JetProvider(const LibMdb* lib, QString path, std::shared_ptr<jet::Database> database)
    : lib_(lib), path_(std::move(path)), database_(std::move(database)) {}

JetProvider::~JetProvider() = default;

void JetProvider::openReader(const ename::data_access::Deadline& deadline) {
    for (auto& entry : readCatalogTables(database_, path_))
        tables_.push_back({std::move(entry.name), entry.definitionPage});
    failIfPassed(deadline, QStringLiteral("连接超时已过期"));
}

std::shared_ptr<RowValues> JetProvider::readOtherTypes(const QString& tableName,
                                                       const jet::CheckedTable&,
                                                       const ename::data_access::Deadline&) {
    failInProvider(
        QStringLiteral("无法读取表“%1”：它含有本程序不支持的列类型").arg(shownName(tableName)));
}

QStringList JetProvider::tableNames() {
    QStringList names;
    for (const auto& entry : readCatalogTables(database_, path_))
        if ((entry.flags & jet::kSystemObjectFlagBits) == 0)
            names.append(QString::fromStdString(entry.name));
    return names;
}

} // namespace ename::data_access
