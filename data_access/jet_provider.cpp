#include "data_access/jet_provider.h"

#include "base/unicode.h"
#include "data_access/database_file.h"
#include "data_access/deadline.h"
#include "data_access/exceptions.h"
#include "data_access/memory_headroom.h"
#include "data_access/provider_errors.h"
#include "data_access/select_statement.h"
#include "data_access/stored_rows.h"
#include "data_access/stored_text.h"
#include "data_access/utf8_text.h"
#include "jet/jet_database.h"
#include "jet/jet_format.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace ename::data_access {

namespace {

// The longest text libmdb gives of a value it converts, its own default: every type left to it
// (numbers, dates, GUIDs, Yes/No, the header of an OLE value, Binary of at most 510 bytes) is
// far shorter. Its catalog reader needs at least this much for the objects' properties.
constexpr std::size_t kBindSize = MDB_BIND_SIZE;
// Rows read between two checks that libmdb can still have its memory.
constexpr std::size_t kRowsPerHeadroomCheck = 64;

void failIfPassed(const ename::data_access::Deadline& deadline, const QString& message) {
    if (deadline.passed())
        failInProvider(message, kTimeoutExpired);
}

// Text and Memo values are decoded by us from their stored bytes, which libmdb leaves on its
// current page for every column: its own conversion reads text as UCS-2 (every character beyond
// the basic plane comes out as "??"), cuts values at its bind size, and takes its buffers with an
// allocator that ends the process when memory runs out.
bool decodedByUs(const MdbColumn& column) {
    return column.col_type == MDB_TEXT || column.col_type == MDB_MEMO;
}

FieldType fieldTypeOf(const jet::ColumnPlace& column) {
    switch (column.type) {
    case MDB_TEXT:
        // The format sizes a Text column in bytes of UTF-16.
        return {FieldType::Kind::Text, column.size / 2};
    case MDB_MEMO:
        return {FieldType::Kind::Memo};
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return {FieldType::Kind::Integer};
    case MDB_BOOL:
        return {FieldType::Kind::YesNo};
    default:
        return {};
    }
}

std::span<const std::uint8_t> storedValue(const MdbHandle& handle, const MdbColumn& column) {
    const auto start = static_cast<std::size_t>(column.cur_value_start);
    const auto length = static_cast<std::size_t>(column.cur_value_len);
    if (column.cur_value_len <= 0 || start + length > sizeof handle.pg_buf)
        return {};
    return {handle.pg_buf + start, length};
}

// libmdb's lookup of a table by name (g_ascii_strcasecmp): the same C strings but for the case
// of ASCII letters.
bool sameNameToLibmdb(const char* a, const char* b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    return *a == *b;
}

// A file that is no Jet 4.0 database is refused from its first page, before the rest of it
// is read.
void refuseOtherFormats(jet::FileFormat format, const QString& path) {
    switch (format) {
    case jet::FileFormat::NotJet:
        failDamagedFile(path);
    case jet::FileFormat::Jet3:
    case jet::FileFormat::Ace:
        failInProvider(QStringLiteral("无法识别的数据库格式“%1”").arg(shownPath(path)));
    case jet::FileFormat::Jet4:
        break;
    }
}

[[noreturn]] void failInvalidPath(const QString& path) {
    failInProvider(
        QStringLiteral("“%1”不是有效的路径。请确认路径名称拼写正确").arg(shownPath(path)));
}

// The file read whole into its model, with its header decoded once from the first page, which
// refuses another format before the rest of the file is read.
std::shared_ptr<jet::Database> readDatabase(const QString& path) {
    // A relative data source would be found from the working folder, which names no
    // particular database.
    if (!path.isEmpty() && !QDir::isAbsolutePath(path))
        failInvalidPath(path);
    try {
        const DatabaseFile file(path);
        auto header = jet::decodeHeader(file.start());
        refuseOtherFormats(header.format, path);
        auto bytes = file.readAll(header.dbKey);
        return std::make_shared<jet::Database>(std::move(bytes), std::move(header),
                                               jet::PageState::Decoded);
    } catch (const DatabaseFileError& error) {
        switch (error.problem()) {
        case DatabaseFileProblem::NotFound:
            failInProvider(QStringLiteral("找不到文件“%1”").arg(shownPath(path)));
        case DatabaseFileProblem::InvalidPath:
            failInvalidPath(path);
        case DatabaseFileProblem::NoAccess:
            failInProvider(QStringLiteral("无法打开文件“%1”。没有读取权限，或文件正被独占使用")
                               .arg(shownPath(path)));
        case DatabaseFileProblem::Unreadable:
            failInProvider(QStringLiteral("无法读取文件“%1”").arg(shownPath(path)));
        case DatabaseFileProblem::NotADatabase:
            break;
        }
        failDamagedFile(path);
    }
}

struct TableDeleter {
    const LibMdb* lib;
    void operator()(MdbTableDef* table) const { lib->freeTable(table); }
};

} // namespace

JetProvider::JetProvider(const LibMdb& lib, QString path, std::shared_ptr<jet::Database> database)
    : lib_(lib), path_(std::move(path)), database_(std::move(database)) {}

JetProvider::~JetProvider() {
    if (handle_)
        lib_.close(handle_);
}

std::unique_ptr<JetProvider> JetProvider::open(const LibMdb& lib,
                                               const ConnectionDescription& description,
                                               std::chrono::seconds limit) {
    const ename::data_access::Deadline deadline(limit);
    if (description.provider.compare(kJetProvider, Qt::CaseInsensitive) != 0)
        failInProvider(QStringLiteral("找不到提供程序。可能未正确安装"), kProviderNotFound);

    const QString& path = description.dataSource;
    auto file = readDatabase(path);
    if (file->structuralDamage())
        failDamagedFile(path);
    // A file without a password opens whatever the description holds, as the engine does. The
    // given password reaches the header's UTF-16 in one conversion, character for character (a
    // U+FEFF that starts it included); bytes that are no UTF-8 match no password.
    const auto& password = file->header().password;
    if (password && base::utf8ToUtf16(description.password) != *password)
        failInProvider(QStringLiteral("密码无效"), kInvalidPassword);

    std::unique_ptr<JetProvider> database(new JetProvider(lib, path, std::move(file)));
    database->openInLibmdb(deadline);
    return database;
}

void JetProvider::refuseWhatLibmdbSpokeOf(const LibMdb::Calls& calls) const {
    if (calls.spoke())
        failDamagedFile(path_);
}

void JetProvider::openInLibmdb(const ename::data_access::Deadline& deadline) {
    const QString connectTimeout = QStringLiteral("连接超时已过期");
    requireMemoryHeadroom();
    {
        const LibMdb::Calls mdb(lib_);
        // libmdb takes the buffer as writable but only reads it.
        const auto bytes = database_->bytes();
        handle_ =
            mdb->open_buffer(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), MDB_NOFLAGS);
        refuseWhatLibmdbSpokeOf(mdb);
        if (!handle_)
            failDamagedFile(path_);
        failIfPassed(deadline, connectTimeout);
        const bool read = mdb->read_catalog(handle_, MDB_TABLE) != nullptr;
        refuseWhatLibmdbSpokeOf(mdb);
        if (!read)
            failDamagedFile(path_);
    }
    // Every table is checked now, so that a damaged file is refused at the connect, as a file
    // that cannot be opened is.
    std::vector<std::uint64_t> tables;
    for (guint e = 0; e < handle_->catalog->len; ++e) {
        const auto* entry =
            static_cast<const MdbCatalogEntry*>(g_ptr_array_index(handle_->catalog, e));
        tables.push_back(entry->table_pg);
        tables_.push_back({entry->object_name, static_cast<std::uint32_t>(entry->table_pg)});
    }
    if (database_->tablesDamage(tables))
        failDamagedFile(path_);
    failIfPassed(deadline, connectTimeout);
}

RecordSet JetProvider::execute(const QString& commandText, std::chrono::seconds limit,
                               ReadPath path) {
    const ename::data_access::Deadline deadline(limit);
    const QString tableName = tableOfSelectAll(commandText);
    QByteArray name = tableName.toUtf8();
    requireMemoryHeadroom();
    // The first of the connect's tables whose name libmdb's lookup by name would take.
    const auto found = std::find_if(tables_.begin(), tables_.end(), [&name](const auto& table) {
        return sameNameToLibmdb(table.name.c_str(), name.constData());
    });
    if (found == tables_.end())
        failInProvider(
            QStringLiteral("数据库引擎找不到输入表或查询“%1”。请确认它存在且名称拼写正确")
                .arg(shownName(tableName)));
    const std::uint32_t page = found->definitionPage;
    if (database_->tableDamage(page))
        failDamagedFile(path_);
    const jet::CheckedTable& checked = *database_->checkedTable(page);

    RecordSet result;
    bool ours = path == ReadPath::Fastest;
    for (std::size_t c = 0; c < checked.columns.size(); ++c) {
        result.fieldNames.append(textFromUtf8(checked.columnNames[c]));
        result.fieldTypes.push_back(fieldTypeOf(checked.columns[c]));
        ours = ours && StoredRows::decodes(checked.columns[c].type);
    }
    if (ours) {
        result.rows = readStoredRows(page, checked, deadline);
        return result;
    }
    // libmdb converts the values of every other table, from its own reading of the definition.
    std::unique_ptr<MdbTableDef, TableDeleter> table(nullptr, TableDeleter{&lib_});
    {
        const LibMdb::Calls mdb(lib_);
        table.reset(mdb->read_table_by_name(handle_, name.data(), MDB_TABLE));
        refuseWhatLibmdbSpokeOf(mdb);
        const bool read = table && mdb->read_columns(table.get()) != nullptr;
        refuseWhatLibmdbSpokeOf(mdb);
        if (!read || !table->columns || table->num_cols != checked.columns.size())
            failDamagedFile(path_);
    }
    result.rows = readThroughLibmdb(*table, deadline);
    return result;
}

std::shared_ptr<RowValues>
JetProvider::readStoredRows(std::uint32_t definitionPage, const jet::CheckedTable& table,
                            const ename::data_access::Deadline& deadline) {
    failIfPassed(deadline, QStringLiteral("查询超时已过期"));
    return std::make_shared<StoredRows>(database_, definitionPage, table, path_);
}

std::shared_ptr<RowValues>
JetProvider::readThroughLibmdb(MdbTableDef& table, const ename::data_access::Deadline& deadline) {
    // One stretch of calls for the whole walk: what happens between two rows is our own decoding,
    // which writes nothing.
    const LibMdb::Calls mdb(lib_);
    mdb->rewind_table(&table);
    const unsigned columnCount = table.num_cols;
    std::vector<std::vector<char>> buffers(columnCount);
    std::vector<int> lengths(columnCount, 0);
    std::vector<const MdbColumn*> columns(columnCount);
    for (unsigned c = 0; c < columnCount; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table.columns, c));
        columns[c] = column;
        if (decodedByUs(*column) || !libmdbConverts(*column))
            continue;
        buffers[c].assign(kBindSize + 1, '\0');
        mdb->bind_column(&table, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    std::vector<std::vector<QString>> rows;
    while (mdb->fetch_row(&table)) {
        std::vector<QString> row;
        row.reserve(columnCount);
        for (unsigned c = 0; c < columnCount; ++c)
            row.push_back(columnText(*columns[c], buffers[c]));
        rows.push_back(std::move(row));
        failIfPassed(deadline, QStringLiteral("查询超时已过期"));
        // The rows we keep may use up the headroom libmdb needs for the next one; a row takes
        // a page at most; a long value, the only larger thing, is read by our own code, whose
        // allocations fail with an exception.
        if (rows.size() % kRowsPerHeadroomCheck == 0)
            requireMemoryHeadroom();
    }
    refuseWhatLibmdbSpokeOf(mdb);
    return std::make_shared<TextRows>(std::move(rows));
}

QString JetProvider::columnText(const MdbColumn& column, const std::vector<char>& bound) {
    if (!decodedByUs(column)) {
        if (bound.empty())
            return {}; // a column libmdb cannot convert, which it would give as ""
        return textFromUtf8(std::string_view(bound.data(), ::strnlen(bound.data(), kBindSize)));
    }
    const auto stored = storedValue(*handle_, column);
    if (stored.empty())
        return {};
    if (column.col_type == MDB_TEXT)
        return storedText(stored);
    return storedMemo(database_->pages(), stored, path_);
}

} // namespace ename::data_access

namespace ename::data_access {

QStringList JetProvider::tableNames() {
    requireMemoryHeadroom();
    GPtrArray* catalog = nullptr;
    {
        const LibMdb::Calls mdb(lib_);
        catalog = mdb->read_catalog(handle_, MDB_TABLE);
        refuseWhatLibmdbSpokeOf(mdb);
    }
    if (!catalog)
        failDamagedFile(path_);
    QStringList names;
    for (guint i = 0; i < catalog->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE &&
            (static_cast<std::uint32_t>(entry->flags) & jet::kSystemObjectFlagBits) == 0)
            names.append(textFromUtf8(entry->object_name));
    }
    return names;
}

} // namespace ename::data_access
