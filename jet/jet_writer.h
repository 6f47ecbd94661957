#pragma once

// Writes complete Jet 4.0 (Access 2000) database files: a system catalog and any number of
// user tables with Text, Memo, Long Integer and Yes/No columns. It makes new files only;
// there is no updating in place.

#include "jet_format.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace jet {

// A cell: NULL, Yes/No, Long Integer (also Integer), Date/Time (OLE date) or text (UTF-8).
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string>;
using Row = std::vector<Value>;

inline constexpr std::uint16_t kMaxTextChars = 255;

struct Column {
    std::string name; // UTF-8, stored with its letter case
    ColumnType type = ColumnType::Text;
    std::uint16_t maxChars = kMaxTextChars; // Text only: the limit in UTF-16 units
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

struct WriteSettings {
    std::string password;    // UTF-8; empty for none (see password_rule.h)
    std::uint32_t dbKey = 0; // nonzero: every page after the header is RC4-encoded
    double creationDate = 0; // OLE date; also seeds the password mask
};

// Input the format cannot hold: a value of the wrong kind or too long, a row over a page,
// a bad name. The message names the table, row and column.
class JetWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table or column name the readers could not give back as written: empty, too long, not
// UTF-8, a control character, or (in a table name) the "]" that ends a bracketed name in a
// statement. The message shows the name with its control characters escaped.
class JetNameError : public JetWriteError {
public:
    using JetWriteError::JetWriteError;
};

// Throws PasswordError for a password the password rule refuses, JetWriteError for the rest.
std::vector<std::uint8_t> writeDatabase(const std::vector<Table>& tables,
                                        const WriteSettings& settings);

// Writes through a ReplacingFile, so that a failure never leaves a partial database behind and
// an existing file keeps its permission bits.
void writeDatabaseFile(const std::filesystem::path& path, const std::vector<Table>& tables,
                       const WriteSettings& settings);

} // namespace jet
