#include "tools/table_from_tsv.h"

#include "base/quoted_input.h"
#include "base/unicode.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace enamedb {

namespace {

using jet::Column;
using jet::ColumnType;
using jet::Value;

Column parseColumn(const std::string& declaration, const std::string& source) {
    const auto colon = declaration.rfind(':');
    Column column;
    column.name = declaration.substr(0, colon);
    if (colon == std::string::npos)
        return column;
    const std::string type = base::asciiLower(declaration.substr(colon + 1));
    const auto bad = [&] {
        return TsvError(base::shownInput(source) + ":1: unknown column type in " +
                        base::quotedInput(declaration, '\''));
    };
    if (type == "text") {
        column.type = ColumnType::Text;
    } else if (type.starts_with("text(") && type.ends_with(")")) {
        column.type = ColumnType::Text;
        const std::string digits = type.substr(5, type.size() - 6);
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
            value > jet::kMaxTextChars)
            throw TsvError(base::shownInput(source) + ":1: Text holds 1 to 255 characters, in " +
                           base::quotedInput(declaration, '\''));
        column.maxChars = static_cast<std::uint16_t>(value);
    } else if (type == "memo") {
        column.type = ColumnType::Memo;
    } else if (type == "long") {
        column.type = ColumnType::Long;
    } else if (type == "yesno" || type == "bool") {
        column.type = ColumnType::Boolean;
    } else {
        throw bad();
    }
    return column;
}

Value parseValue(const Column& column, const std::string& text, const std::string& source,
                 std::size_t line) {
    const auto fail = [&](const std::string& what) {
        return TsvError(base::shownInput(source) + ":" + std::to_string(line) + ": column " +
                        base::quotedInput(column.name) + ": " + what);
    };
    switch (column.type) {
    case ColumnType::Long: {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            throw fail(base::quotedInput(text, '\'') + " is not a Long Integer");
        return value;
    }
    case ColumnType::Boolean: {
        const std::string folded = base::asciiLower(text);
        if (folded == "1" || folded == "true" || folded == "yes")
            return true;
        if (folded == "0" || folded == "false" || folded == "no")
            return false;
        throw fail(base::quotedInput(text, '\'') + " is not a Yes/No value");
    }
    case ColumnType::Text: {
        const auto units = base::utf8ToUtf16(text);
        if (units && units->size() > column.maxChars)
            throw fail("value longer than " + std::to_string(column.maxChars) + " characters");
        return text;
    }
    default:
        return text;
    }
}

} // namespace

std::string columnDeclaration(const std::string& name, const ename::data_access::FieldType& type) {
    using Kind = ename::data_access::FieldType::Kind;
    // A colon in the name would otherwise be taken for the start of a type.
    const bool bareIsRead = name.find(':') == std::string::npos;
    switch (type.kind) {
    case Kind::Memo:
        return name + ":memo";
    case Kind::Integer:
        return name + ":long";
    case Kind::YesNo:
        return name + ":yesno";
    case Kind::Text:
        if (type.maxChars >= 1 && type.maxChars < jet::kMaxTextChars)
            return name + ":text(" + std::to_string(type.maxChars) + ")";
        return bareIsRead ? name : name + ":text";
    case Kind::Other:
        break;
    }
    return bareIsRead ? name : name + ":text";
}

jet::Table tableFromTsv(const std::string& tableName, const TsvFile& tsv,
                        const std::string& sourceName) {
    jet::Table table;
    table.name = tableName;
    for (const auto& declaration : tsv.header)
        table.columns.push_back(parseColumn(declaration, sourceName));
    table.rows.reserve(tsv.records.size());
    for (const auto& record : tsv.records) {
        jet::Row row;
        row.reserve(record.fields.size());
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            const auto& field = record.fields[c];
            if (!field && table.columns[c].type == ColumnType::Boolean)
                // The format keeps a Yes/No value as one bit with no room for NULL: storing No
                // for an empty field would make up a value the file never had.
                throw TsvError(base::shownInput(sourceName) + ":" + std::to_string(record.line) +
                               ": column " + base::quotedInput(table.columns[c].name) +
                               ": an empty field, and a Yes/No value cannot be NULL");
            if (!field)
                row.emplace_back(std::monostate{});
            else
                row.push_back(parseValue(table.columns[c], *field, sourceName, record.line));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace enamedb
