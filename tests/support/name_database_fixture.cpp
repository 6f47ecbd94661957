#include "tests/support/name_database_fixture.h"

#include "data_access/component_setup.h"
#include "tests/support/run_process.h"

#include <fstream>
#include <stdexcept>

namespace ename::test {

std::vector<jet::Table> maleAndFemaleTables(int rows) {
    jet::Table female = nameTable("enamef", rows);
    for (jet::Row& row : female.rows)
        row[0] = "F" + std::get<std::string>(row[0]);
    return {nameTable("enamem", rows), female};
}

ProgramFolder::ProgramFolder(const std::string& subfolder) : folder_(dir_ / subfolder) {
    std::filesystem::create_directories(folder_ / "config");
    std::ofstream(dir_ / "password") << kPassword;
}

data_access::ConnectionDescription ProgramFolder::description(const std::string& password) const {
    return data_access::nameDatabaseDescription(programFile(), password);
}

void ProgramFolder::removeDatabase() {
    std::filesystem::remove(databaseFile());
}

QStringList ProgramFolder::pickedLines(const QString& gender, int submits) const {
    const ProcessResult result = runProcess(
        {enamedbPath(), "pick", "--password-file", (dir_ / "password").string(), "--gender",
         gender.toStdString(), "--submits", std::to_string(submits), databaseFile().string()});
    if (result.exitCode != 0)
        throw std::runtime_error("enamedb pick failed: " + result.err);
    QStringList lines = QString::fromStdString(result.out).split(u'\n');
    lines.removeLast(); // after the final line break
    // Every submit prints its 30 lines, one empty line between submits; only the last
    // submit's lines are on the window.
    constexpr qsizetype kLinesPerSubmit = 30;
    if (lines.size() != submits * kLinesPerSubmit + submits - 1)
        throw std::runtime_error("enamedb pick printed an unexpected number of lines");
    return lines.mid(lines.size() - kLinesPerSubmit);
}

QString ProgramFolder::programFile() const {
    return QString::fromStdString((folder_ / "ename").string());
}

void ProgramFolder::writeDatabase(const std::vector<jet::Table>& tables,
                                  const std::string& password) {
    std::filesystem::create_directories(folder_ / "config");
    writeNameDatabase(databaseFile(), tables, password);
}

Components::Components(data_access::ConnectionDescription description) {
    data_access::setUpComponents(connection, query);
    connection.setConnectionString(std::move(description));
}

} // namespace ename::test
