#pragma once

// Our stand-in for the Jet provider: an open, read-only name database file. The file is read,
// checked and its rows found by our own code on every platform; what lists its tables and reads
// a table of column types we do not decode is the platform's table reader
// (jet_provider_libmdb.cpp: libmdb on Debian; jet_provider_own_reader.cpp: our catalog reading
// alone on Windows, where there is no libmdb).

#include "data_access/connection_string.h"
#include "data_access/deadline.h"
#include "data_access/record_set.h"
#include "jet/jet_database.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ename::data_access {

class LibMdb;

// The Jet reader's library the platform's provider reads with: libmdb, loaded on first use on
// Debian (throws EOleException when it cannot be loaded); nullptr on Windows, where the provider
// needs none.
const LibMdb* readerLibrary();

class JetProvider {
public:
    // Connects to the database the description names. Throws EOleException with our provider's
    // message when the file is missing, is no Jet 4.0 file, is damaged, or the password is
    // wrong, or when connecting takes longer than limit (libmdb cannot be interrupted, so the
    // limit is checked between its steps; the structural checks keep each step bounded).
    static std::unique_ptr<JetProvider>
    open(const LibMdb& lib, const ConnectionDescription& description, std::chrono::seconds limit);
    // The same with the platform's library as readerLibrary() gives it (nullptr where the
    // platform reads without one).
    static std::unique_ptr<JetProvider>
    open(const LibMdb* lib, const ConnectionDescription& description, std::chrono::seconds limit);
    ~JetProvider();
    JetProvider(const JetProvider&) = delete;
    JetProvider& operator=(const JetProvider&) = delete;

    // Fastest: the rows where the file stores them, each value decoded when it is read, for
    // every table whose column types we decode ourselves; Libmdb: every value converted by
    // libmdb at the query, which is how any other table is read where libmdb is (elsewhere such
    // a table is refused as one the provider cannot read).
    enum class ReadPath { Fastest, Libmdb };

    // Runs a statement (only select * from TABLE) and returns every row in the reader's order.
    RecordSet execute(const QString& commandText, std::chrono::seconds limit,
                      ReadPath path = ReadPath::Fastest);
    // The user tables, in catalog order.
    QStringList tableNames();

private:
    // What the platform's table reader keeps of the open file (its file, for libmdb).
    struct ReaderState;
    // The catalog's tables as the reader gives them, in its order: a query finds its table
    // here, and what the check read of it in database_, without asking the reader again.
    struct CatalogTable {
        std::string name; // as libmdb gives it, UTF-8
        std::uint32_t definitionPage;
    };

    JetProvider(const LibMdb* lib, QString path, std::shared_ptr<jet::Database> database);
    // The platform's: lists the catalog's tables into tables_, checking every table once.
    void openReader(const ename::data_access::Deadline& deadline);
    // Checks every listed table, so that a damaged file is refused at the connect, as a file
    // that cannot be opened is.
    void checkTables(const ename::data_access::Deadline& deadline);
    std::shared_ptr<RowValues> readStoredRows(std::uint32_t definitionPage,
                                              const jet::CheckedTable& table,
                                              const ename::data_access::Deadline& deadline);
    // The platform's: the rows of a table whose column types StoredRows does not decode.
    std::shared_ptr<RowValues> readOtherTypes(const QString& tableName,
                                              const jet::CheckedTable& table,
                                              const ename::data_access::Deadline& deadline);

    const LibMdb* lib_;
    QString path_;
    // The readers read this copy of the file, never the file; a result read from it keeps it
    // alive. The copy never changes, so a table checked at the connect is not checked again at
    // every query.
    std::shared_ptr<jet::Database> database_;
    std::unique_ptr<ReaderState> reader_;
    std::vector<CatalogTable> tables_;
};

} // namespace ename::data_access
