#include "name_database_fixture.h"

#include "connection_string.h"

namespace ename::test {

ProgramFolder::ProgramFolder(const std::string& subfolder) : folder_(dir_ / subfolder) {
    std::filesystem::create_directories(folder_);
}

QString ProgramFolder::programFile() const {
    return QString::fromStdString((folder_ / "ename").string());
}

void ProgramFolder::writeDatabase(const std::vector<namedb::jet::Table>& tables,
                                  const std::string& password) {
    std::filesystem::create_directories(folder_ / "config");
    writeNameDatabase(databaseFile(), tables, password);
}

Components::Components(const QString& description) {
    connection.setLoginPrompt(false);
    connection.setProvider(ename::jetProviderName());
    connection.setConnectionString(description);
    query.setConnection(&connection);
}

} // namespace ename::test
