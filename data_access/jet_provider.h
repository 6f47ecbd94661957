#pragma once

// Our stand-in for the Jet provider: an open, read-only name database file.

#include "data_access/connection_string.h"
#include "data_access/deadline.h"
#include "data_access/libmdb.h"
#include "data_access/record_set.h"
#include "jet/jet_database.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ename::data_access {

class JetProvider {
public:
    // Connects to the database the description names. Throws EOleException with our provider's
    // message when the file is missing, is no Jet 4.0 file, is damaged, or the password is
    // wrong, or when connecting takes longer than limit (libmdb cannot be interrupted, so the
    // limit is checked between its steps; the structural checks keep each step bounded).
    static std::unique_ptr<JetProvider>
    open(const LibMdb& lib, const ConnectionDescription& description, std::chrono::seconds limit);
    ~JetProvider();
    JetProvider(const JetProvider&) = delete;
    JetProvider& operator=(const JetProvider&) = delete;

    // Fastest: the rows where the file stores them, each value decoded when it is read, for
    // every table whose column types we decode ourselves; Libmdb: every value converted by
    // libmdb at the query, which is how any other table is read.
    enum class ReadPath { Fastest, Libmdb };

    // Runs a statement (only select * from TABLE) and returns every row in the reader's order.
    RecordSet execute(const QString& commandText, std::chrono::seconds limit,
                      ReadPath path = ReadPath::Fastest);
    // The user tables, in catalog order.
    QStringList tableNames();

private:
    JetProvider(const LibMdb& lib, QString path, std::shared_ptr<jet::Database> database);
    // Hands the file's bytes to libmdb and reads its catalog, checking every table once.
    void openInLibmdb(const ename::data_access::Deadline& deadline);
    // The damaged-file error when libmdb wrote anything during calls: our structural check took
    // the file for sound, and libmdb found otherwise.
    void refuseWhatLibmdbSpokeOf(const LibMdb::Calls& calls) const;
    std::shared_ptr<RowValues> readStoredRows(std::uint32_t definitionPage,
                                              const jet::CheckedTable& table,
                                              const ename::data_access::Deadline& deadline);
    std::shared_ptr<RowValues> readThroughLibmdb(MdbTableDef& table,
                                                 const ename::data_access::Deadline& deadline);
    // The text of the current row's value of column; bound is the buffer libmdb converted it
    // into, for the types it converts.
    QString columnText(const MdbColumn& column, const std::vector<char>& bound);

    const LibMdb& lib_;
    QString path_;
    // libmdb reads this copy of the file, never the file; a result read from it keeps it alive.
    // The copy never changes, so a table checked at the connect is not checked again at every
    // query.
    std::shared_ptr<jet::Database> database_;
    MdbHandle* handle_ = nullptr;
    // The catalog's tables as libmdb read them at the connect, in its order: a query finds its
    // table here, and what the check read of it in database_, without asking libmdb again.
    struct CatalogTable {
        std::string name; // as libmdb gives it
        std::uint32_t definitionPage;
    };
    std::vector<CatalogTable> tables_;
};

} // namespace ename::data_access
