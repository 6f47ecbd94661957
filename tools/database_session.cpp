#include "tools/database_session.h"

#include "base/quoted_input.h"
#include "data_access/component_setup.h"
#include "data_access/connection_string.h"
#include "data_access/utf8_text.h"
#include "tools/password_source.h"

#include <QFileInfo>

namespace enamedb {

DatabaseSession::DatabaseSession(const std::string& file, const CommandLine& commandLine) {
    ename::data_access::setUpComponents(connection, query);
    connection.setConnectionString(ename::data_access::databaseDescription(
        QFileInfo(ename::data_access::textFromUtf8(file)).absoluteFilePath(),
        readPassword(commandLine.option("password-file"))));
}

QString selectAllFrom(const QString& table) {
    if (table.isEmpty() || table.contains(u']') || table.contains(u'\n') || table.contains(u'\r'))
        throw UsageError("not a table name: " + base::quotedInput(table.toStdString(), '\''));
    return QStringLiteral("select * from [%1];").arg(table);
}

} // namespace enamedb
