#include "name_database_folder.h"

#include "run_process.h"

#include <connection_string.h>
#include <fstream>
#include <stdexcept>

namespace ename::test {

std::vector<namedb::jet::Table> maleAndFemaleTables(int rows) {
    namedb::jet::Table female = nameTable("enamef", rows);
    for (namedb::jet::Row& row : female.rows)
        row[0] = "F" + std::get<std::string>(row[0]);
    return {nameTable("enamem", rows), female};
}

NameDatabaseFolder::NameDatabaseFolder() {
    std::filesystem::create_directories(dir_ / "config");
    std::ofstream(dir_ / "password") << kTestDatabasePassword;
}

QString NameDatabaseFolder::programFile() const {
    return QString::fromStdString((dir_ / "ename").string());
}

std::filesystem::path NameDatabaseFolder::databaseFile() const {
    return dir_ / "config" / "ename.dat";
}

QString NameDatabaseFolder::connectionDescription() const {
    return nameDatabaseDescription(programFile(), kTestDatabasePassword);
}

void NameDatabaseFolder::write(const std::vector<namedb::jet::Table>& tables) {
    writeNameDatabase(databaseFile(), tables, kTestDatabasePassword);
}

void NameDatabaseFolder::remove() {
    std::filesystem::remove(databaseFile());
}

QStringList NameDatabaseFolder::pickedLines(const QString& gender, int submits) const {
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

} // namespace ename::test
