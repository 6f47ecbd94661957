// The table reader on Debian: libmdb lists the tables from its reading of the catalog, and
// converts the values of a table whose column types our own reading does not decode.

#include "data_access/exceptions.h"
#include "data_access/jet_provider.h"
#include "data_access/libmdb.h"
#include "data_access/memory_headroom.h"
#include "data_access/provider_errors.h"
#include "data_access/stored_text.h"
#include "data_access/utf8_text.h"
#include "jet/jet_format.h"

#include <cstring>

namespace ename::data_access {

namespace {

// The longest text libmdb gives of a value it converts, its own default: every type left to it
// (numbers, dates, GUIDs, Yes/No, the header of an OLE value, Binary of at most 510 bytes) is
// far shorter. Its catalog reader needs at least this much for the objects' properties.
constexpr std::size_t kBindSize = MDB_BIND_SIZE;
// Rows read between two checks that libmdb can still have its memory.
constexpr std::size_t kRowsPerHeadroomCheck = 64;

// Text and Memo values are decoded by us from their stored bytes, which libmdb leaves on its
// current page for every column: its own conversion reads text as UCS-2 (every character beyond
// the basic plane comes out as "??"), cuts values at its bind size, and takes its buffers with an
// allocator that ends the process when memory runs out.
bool decodedByUs(const MdbColumn& column) {
    return column.col_type == MDB_TEXT || column.col_type == MDB_MEMO;
}

std::span<const std::uint8_t> storedValue(const MdbHandle& handle, const MdbColumn& column) {
    const auto start = static_cast<std::size_t>(column.cur_value_start);
    const auto length = static_cast<std::size_t>(column.cur_value_len);
    if (column.cur_value_len <= 0 || start + length > sizeof handle.pg_buf)
        return {};
    return {handle.pg_buf + start, length};
}

struct TableDeleter {
    const LibMdb* lib;
    void operator()(MdbTableDef* table) const { lib->freeTable(table); }
};

// The damaged-file error when libmdb wrote anything during calls: our structural check took the
// file for sound, and libmdb found otherwise.
void refuseWhatLibmdbSpokeOf(const LibMdb::Calls& calls, const QString& path) {
    if (calls.spoke())
        failDamagedFile(path);
}

} // namespace

const LibMdb* readerLibrary() {
    return &LibMdb::instance();
}

struct JetProvider::ReaderState {
    const LibMdb& lib;
    MdbHandle* handle = nullptr;

    explicit ReaderState(const LibMdb& library) : lib(library) {}
    ~ReaderState() {
        if (handle)
            lib.close(handle);
    }
    ReaderState(const ReaderState&) = delete;
    ReaderState& operator=(const ReaderState&) = delete;

    std::shared_ptr<RowValues> readThroughLibmdb(MdbTableDef& table, jet::Database& database,
                                                 const QString& path,
                                                 const ename::data_access::Deadline& deadline);
    // The text of the current row's value of column; bound is the buffer libmdb converted it
    // into, for the types it converts.
    QString columnText(const MdbColumn& column, const std::vector<char>& bound,
                       jet::Database& database, const QString& path) const;
};

// Made and ended where the reader's state is known.
JetProvider::JetProvider(const LibMdb* lib, QString path, std::shared_ptr<jet::Database> database)
    : lib_(lib), path_(std::move(path)), database_(std::move(database)) {}

JetProvider::~JetProvider() = default;

void JetProvider::openReader(const ename::data_access::Deadline& deadline) {
    const QString connectTimeout = QStringLiteral("连接超时已过期");
    requireMemoryHeadroom();
    reader_ = std::make_unique<ReaderState>(*lib_);
    MdbHandle*& handle = reader_->handle;
    {
        const LibMdb::Calls mdb(*lib_);
        // libmdb takes the buffer as writable but only reads it.
        const auto bytes = database_->bytes();
        handle =
            mdb->open_buffer(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), MDB_NOFLAGS);
        refuseWhatLibmdbSpokeOf(mdb, path_);
        if (!handle)
            failDamagedFile(path_);
        failIfPassed(deadline, connectTimeout);
        const bool read = mdb->read_catalog(handle, MDB_TABLE) != nullptr;
        refuseWhatLibmdbSpokeOf(mdb, path_);
        if (!read)
            failDamagedFile(path_);
    }
    for (guint e = 0; e < handle->catalog->len; ++e) {
        const auto* entry =
            static_cast<const MdbCatalogEntry*>(g_ptr_array_index(handle->catalog, e));
        tables_.push_back({entry->object_name, static_cast<std::uint32_t>(entry->table_pg)});
    }
}

std::shared_ptr<RowValues>
JetProvider::readOtherTypes(const QString& tableName, const jet::CheckedTable& checked,
                            const ename::data_access::Deadline& deadline) {
    // libmdb converts the values of every other table, from its own reading of the definition.
    QByteArray name = tableName.toUtf8();
    std::unique_ptr<MdbTableDef, TableDeleter> table(nullptr, TableDeleter{lib_});
    {
        const LibMdb::Calls mdb(*lib_);
        table.reset(mdb->read_table_by_name(reader_->handle, name.data(), MDB_TABLE));
        refuseWhatLibmdbSpokeOf(mdb, path_);
        const bool read = table && mdb->read_columns(table.get()) != nullptr;
        refuseWhatLibmdbSpokeOf(mdb, path_);
        if (!read || !table->columns || table->num_cols != checked.columns.size())
            failDamagedFile(path_);
    }
    return reader_->readThroughLibmdb(*table, *database_, path_, deadline);
}

std::shared_ptr<RowValues>
JetProvider::ReaderState::readThroughLibmdb(MdbTableDef& table, jet::Database& database,
                                            const QString& path,
                                            const ename::data_access::Deadline& deadline) {
    // One stretch of calls for the whole walk: what happens between two rows is our own decoding,
    // which writes nothing.
    const LibMdb::Calls mdb(lib);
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
            row.push_back(columnText(*columns[c], buffers[c], database, path));
        rows.push_back(std::move(row));
        failIfPassed(deadline, QStringLiteral("查询超时已过期"));
        // The rows we keep may use up the headroom libmdb needs for the next one; a row takes
        // a page at most; a long value, the only larger thing, is read by our own code, whose
        // allocations fail with an exception.
        if (rows.size() % kRowsPerHeadroomCheck == 0)
            requireMemoryHeadroom();
    }
    refuseWhatLibmdbSpokeOf(mdb, path);
    return std::make_shared<TextRows>(std::move(rows));
}

QString JetProvider::ReaderState::columnText(const MdbColumn& column,
                                             const std::vector<char>& bound,
                                             jet::Database& database, const QString& path) const {
    if (!decodedByUs(column)) {
        if (bound.empty())
            return {}; // a column libmdb cannot convert, which it would give as ""
        return textFromUtf8(std::string_view(bound.data(), ::strnlen(bound.data(), kBindSize)));
    }
    const auto stored = storedValue(*handle, column);
    if (stored.empty())
        return {};
    if (column.col_type == MDB_TEXT)
        return storedText(stored);
    return storedMemo(database.pages(), stored, path);
}

QStringList JetProvider::tableNames() {
    requireMemoryHeadroom();
    GPtrArray* catalog = nullptr;
    {
        const LibMdb::Calls mdb(*lib_);
        catalog = mdb->read_catalog(reader_->handle, MDB_TABLE);
        refuseWhatLibmdbSpokeOf(mdb, path_);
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
