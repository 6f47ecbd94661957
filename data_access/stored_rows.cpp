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

// The one place that knows which column types are read here and how each is shown: a number in
// its digits, Text and Memo decoded from their stored bytes, each handed to shown (number, text,
// memo). A NULL or empty value shows nothing, but the reader gives a Yes/No value from its
// null-mask bit: 1 when set. false, with nothing shown, for a type read through libmdb.
template <typename Shown>
bool showValue(std::uint8_t columnType, const jet::FieldPlace& field,
               std::span<const std::uint8_t> page, Shown&& shown) {
    const bool stored = !field.null && field.size != 0;
    const auto bytes = [&] { return page.subspan(field.start, field.size); };
    switch (static_cast<ColumnType>(columnType)) {
    case ColumnType::Boolean:
        shown.number(field.null ? 0 : 1);
        return true;
    case ColumnType::Byte:
        if (stored)
            shown.number(unsigned{bytes()[0]});
        return true;
    case ColumnType::Integer:
        if (stored)
            shown.number(static_cast<std::int16_t>(jet::readU16(bytes(), 0)));
        return true;
    case ColumnType::Long:
        if (stored)
            shown.number(static_cast<std::int32_t>(jet::readU32(bytes(), 0)));
        return true;
    case ColumnType::Text:
        if (stored)
            shown.text(bytes());
        return true;
    case ColumnType::Memo:
        // The structural check refuses a file with a Memo value that cannot be read whole.
        if (stored)
            shown.memo(bytes());
        return true;
    default:
        return false;
    }
}

// Asks showValue about a type alone, of a NULL value on no page.
struct ShownNowhere {
    void number(auto) {}
    void text(std::span<const std::uint8_t>) {}
    void memo(std::span<const std::uint8_t>) {}
};

// A value as the program reads it.
struct ShownAsText {
    jet::PageSource& pages;
    const QString& path;
    QString out;

    void number(auto n) { out = QString::number(n); }
    void text(std::span<const std::uint8_t> bytes) { out = storedText(bytes); }
    void memo(std::span<const std::uint8_t> bytes) { out = storedMemo(pages, bytes, path); }
};

// The same value's UTF-8, the numbers written as QString::number writes them.
struct ShownAsUtf8 {
    jet::PageSource& pages;
    const QString& path;
    std::string& out;

    void number(auto n) {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
        out.append(digits, end);
    }
    void text(std::span<const std::uint8_t> bytes) { jet::appendJetTextUtf8(bytes, out); }
    void memo(std::span<const std::uint8_t> bytes) {
        appendStoredMemoUtf8(pages, bytes, path, out);
    }
};

// The walk of a table over the database's pages, as the structural check read it.
jet::TableWalk walkOf(jet::PageSource& pages, std::uint32_t definitionPage,
                      const jet::CheckedTable& table) {
    return {pages, definitionPage, table.ownedPagesMap, table.columns, table.hasVariableColumns};
}

} // namespace

bool StoredRows::decodes(std::uint8_t columnType) {
    return showValue(columnType, jet::FieldPlace{}, {}, ShownNowhere{});
}

StoredRows::StoredRows(std::shared_ptr<jet::Database> database, std::uint32_t definitionPage,
                       const jet::CheckedTable& table, QString path)
    : database_(std::move(database)), table_(walkOf(database_->pages(), definitionPage, table)),
      locator_(table_), path_(std::move(path)) {}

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
        (void)jet::crackRow(table_.pages.page(stored.page), stored.extent(), table_.columns,
                            table_.hasVariableColumns, cracked_);
        crackedRow_ = row;
    }
    return cracked_.fields[column];
}

QString StoredRows::value(std::size_t row, std::size_t column) {
    ShownAsText shown{table_.pages, path_, {}};
    (void)showValue(table_.columns[column].type, fieldPlace(row, column),
                    table_.pages.page(rows_[row].page), shown);
    return shown.out;
}

void StoredRows::appendUtf8(std::size_t row, std::size_t column, std::string& out) {
    ShownAsUtf8 shown{table_.pages, path_, out};
    (void)showValue(table_.columns[column].type, fieldPlace(row, column),
                    table_.pages.page(rows_[row].page), shown);
}

} // namespace ename::data_access
