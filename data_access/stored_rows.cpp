#include "data_access/stored_rows.h"

#include "data_access/provider_errors.h"
#include "data_access/stored_text.h"
#include "jet/jet_text.h"
#include "jet/little_endian.h"

#include <charconv>
#include <iterator>

namespace ename::data_access {

namespace {

using jet::ColumnType;

ColumnType typeOf(std::uint8_t type) {
    return static_cast<ColumnType>(type);
}

} // namespace

bool StoredRows::decodes(std::uint8_t columnType) {
    switch (typeOf(columnType)) {
    case ColumnType::Boolean:
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Text:
    case ColumnType::Memo:
        return true;
    default:
        return false;
    }
}

StoredRows::StoredRows(std::shared_ptr<jet::Database> database, std::uint32_t definitionPage,
                       std::vector<std::uint8_t> ownedPagesMap,
                       std::vector<jet::ColumnPlace> columns, bool hasVariableColumns, QString path)
    : database_(std::move(database)), pages_(database_->pages()), map_(std::move(ownedPagesMap)),
      columns_(std::move(columns)), hasVariableColumns_(hasVariableColumns),
      locator_(pages_, definitionPage, map_, columns_, hasVariableColumns_),
      path_(std::move(path)) {}

bool StoredRows::hasRow(std::size_t row) {
    while (rows_.size() <= row) {
        const auto next = locator_.next();
        if (!next) {
            if (locator_.damage()) {
                lastFoundCracked_ = false;
                failDamagedFile(path_);
            }
            return false;
        }
        rows_.push_back(*next);
        // The locator cracked it to find it.
        lastFoundCracked_ = true;
    }
    return true;
}

const jet::FieldPlace& StoredRows::fieldPlace(std::size_t row, std::size_t column) {
    // A walk reads the row it has just found, whose fields the locator holds.
    if (lastFoundCracked_ && row + 1 == rows_.size())
        return locator_.fields().fields[column];
    // The row was cracked when it was found, and could be read; its bytes have not changed
    // since.
    if (crackedRow_ != row) {
        const jet::StoredRow& stored = rows_[row];
        (void)jet::crackRow(pages_.page(stored.page), stored.extent(), columns_,
                            hasVariableColumns_, cracked_);
        crackedRow_ = row;
    }
    return cracked_.fields[column];
}

QString StoredRows::value(std::size_t row, std::size_t column) {
    const jet::FieldPlace& field = fieldPlace(row, column);
    const ColumnType type = typeOf(columns_[column].type);
    // The reader gives a Yes/No value from its null-mask bit: "1" when set.
    if (type == ColumnType::Boolean)
        return field.null ? QStringLiteral("0") : QStringLiteral("1");
    if (field.null || field.size == 0)
        return {};
    const auto bytes = pages_.page(rows_[row].page).subspan(field.start, field.size);
    switch (type) {
    case ColumnType::Byte:
        return QString::number(bytes[0]);
    case ColumnType::Integer:
        return QString::number(static_cast<std::int16_t>(jet::readU16(bytes, 0)));
    case ColumnType::Long:
        return QString::number(static_cast<std::int32_t>(jet::readU32(bytes, 0)));
    case ColumnType::Text:
        return storedText(bytes);
    case ColumnType::Memo:
        // The structural check refuses a file with a Memo value that cannot be read whole.
        return storedMemo(pages_, bytes, path_);
    default:
        return {};
    }
}

// The bytes value() gives in UTF-8, the numbers written as QString::number writes them.
void StoredRows::appendUtf8(std::size_t row, std::size_t column, std::string& out) {
    const jet::FieldPlace& field = fieldPlace(row, column);
    const ColumnType type = typeOf(columns_[column].type);
    if (type == ColumnType::Boolean) {
        out.push_back(field.null ? '0' : '1');
        return;
    }
    if (field.null || field.size == 0)
        return;
    const auto bytes = pages_.page(rows_[row].page).subspan(field.start, field.size);
    const auto number = [&out](auto n) {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
        out.append(digits, end);
    };
    switch (type) {
    case ColumnType::Byte:
        number(static_cast<unsigned>(bytes[0]));
        return;
    case ColumnType::Integer:
        number(static_cast<std::int16_t>(jet::readU16(bytes, 0)));
        return;
    case ColumnType::Long:
        number(static_cast<std::int32_t>(jet::readU32(bytes, 0)));
        return;
    case ColumnType::Text:
        jet::appendJetTextUtf8(bytes, out);
        return;
    case ColumnType::Memo:
        appendStoredMemoUtf8(pages_, bytes, path_, out);
        return;
    default:
        return;
    }
}

} // namespace ename::data_access
