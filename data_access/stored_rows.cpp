#include "stored_rows.h"

#include "little_endian.h"
#include "provider_errors.h"
#include "stored_text.h"

namespace ename {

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
            if (locator_.damage())
                failDamagedFile(path_);
            return false;
        }
        rows_.push_back(*next);
    }
    return true;
}

QString StoredRows::value(std::size_t row, std::size_t column) {
    const jet::StoredRow& stored = rows_[row];
    const auto page = pages_.page(stored.page);
    // The row was cracked when it was found, and could be read; its bytes have not changed
    // since.
    if (crackedRow_ != row) {
        (void)jet::crackRow(page, stored.extent(), columns_, hasVariableColumns_, cracked_);
        crackedRow_ = row;
    }
    const jet::FieldPlace& field = cracked_.fields[column];
    const ColumnType type = typeOf(columns_[column].type);
    // The reader gives a Yes/No value from its null-mask bit: "1" when set.
    if (type == ColumnType::Boolean)
        return field.null ? QStringLiteral("0") : QStringLiteral("1");
    if (field.null || field.size == 0)
        return {};
    const auto bytes = page.subspan(field.start, field.size);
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

} // namespace ename
