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

namespace ename::data_access {

namespace {

FieldType fieldTypeOf(const jet::ColumnPlace& column) {
    switch (static_cast<jet::ColumnType>(column.type)) {
    case jet::ColumnType::Text:
        // The format sizes a Text column in bytes of UTF-16.
        return {FieldType::Kind::Text, column.size / 2};
    case jet::ColumnType::Memo:
        return {FieldType::Kind::Memo};
    case jet::ColumnType::Byte:
    case jet::ColumnType::Integer:
    case jet::ColumnType::Long:
        return {FieldType::Kind::Integer};
    case jet::ColumnType::Boolean:
        return {FieldType::Kind::YesNo};
    default:
        return {};
    }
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

} // namespace

std::unique_ptr<JetProvider> JetProvider::open(const LibMdb& lib,
                                               const ConnectionDescription& description,
                                               std::chrono::seconds limit) {
    return open(&lib, description, limit);
}

std::unique_ptr<JetProvider> JetProvider::open(const LibMdb* lib,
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
    database->openReader(deadline);
    database->checkTables(deadline);
    return database;
}

void JetProvider::checkTables(const ename::data_access::Deadline& deadline) {
    std::vector<std::uint64_t> pages;
    for (const auto& table : tables_)
        pages.push_back(table.definitionPage);
    if (database_->tablesDamage(pages))
        failDamagedFile(path_);
    failIfPassed(deadline, QStringLiteral("连接超时已过期"));
}

RecordSet JetProvider::execute(const QString& commandText, std::chrono::seconds limit,
                               ReadPath path) {
    const ename::data_access::Deadline deadline(limit);
    const QString tableName = tableOfSelectAll(commandText);
    const QByteArray name = tableName.toUtf8();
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
    result.rows = readOtherTypes(tableName, checked, deadline);
    return result;
}

std::shared_ptr<RowValues>
JetProvider::readStoredRows(std::uint32_t definitionPage, const jet::CheckedTable& table,
                            const ename::data_access::Deadline& deadline) {
    failIfPassed(deadline, QStringLiteral("查询超时已过期"));
    return std::make_shared<StoredRows>(database_, definitionPage, table, path_);
}

} // namespace ename::data_access
