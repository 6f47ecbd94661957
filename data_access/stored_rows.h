#pragma once

// A table's rows where the file stores them, each value decoded from its bytes when it is read,
// straight into the text the program reads: no copy of the table beyond the file itself.

#include "data_access/record_set.h"
#include "jet/jet_database.h"
#include "jet/jet_table_rows.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace ename::data_access {

class StoredRows : public RowValues {
public:
    // The column types this reads itself; a table with another type is read through libmdb.
    static bool decodes(std::uint8_t columnType);

    // The rows of the table defined on definitionPage, walked as the structural check read it
    // (table, which the database holds as long as it lives). The table must have passed the
    // check; a row that cannot be read all the same raises the damaged-file error for path when
    // it is reached, rather than be left out.
    StoredRows(std::shared_ptr<jet::Database> database, std::uint32_t definitionPage,
               const jet::CheckedTable& table, QString path);
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;

    bool hasRow(std::size_t row) override;
    QString value(std::size_t row, std::size_t column) override;
    void appendUtf8(std::size_t row, std::size_t column, std::string& out) override;

private:
    // The place of a found row's value in its page, the row cracked once for all its values.
    const jet::FieldPlace& fieldPlace(std::size_t row, std::size_t column);

    std::shared_ptr<jet::Database> database_;
    jet::TableWalk table_;             // over the database's pages and its checked table
    jet::RowLocator locator_;          // of table_
    std::vector<jet::StoredRow> rows_; // those found so far
    QString path_;
    // The fields of the row last read, since a row's values are read one after another.
    std::size_t crackedRow_ = SIZE_MAX;
    jet::CrackedRow cracked_;
    bool lastFoundCracked_ = false; // the locator still holds the fields of rows_.back()
};

} // namespace ename::data_access
