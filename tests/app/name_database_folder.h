#pragma once

// A program folder of its own for a test: config/ename.dat made by our writer with the
// test's own password, the connection description that reaches it, and what `enamedb pick`
// prints for it.

#include <QString>
#include <QStringList>
#include <database_fixture.h>
#include <filesystem>
#include <temp_dir.h>
#include <vector>

namespace ename::test {

// The test's own password, never the build's.
inline constexpr char kTestDatabasePassword[] = "Test-Pass-2024";

// Name tables enamem and enamef of rows each; the female names start with "F".
std::vector<namedb::jet::Table> maleAndFemaleTables(int rows);

class NameDatabaseFolder {
public:
    NameDatabaseFolder();

    // The program's file, whose folder holds config/ename.dat.
    QString programFile() const;
    std::filesystem::path databaseFile() const;
    // What FormCreate would assign for a program in this folder, with the test's password.
    QString connectionDescription() const;

    void write(const std::vector<namedb::jet::Table>& tables);
    void remove();

    // The lines of the last of `submits` submits, as `enamedb pick` prints them.
    QStringList pickedLines(const QString& gender, int submits) const;

private:
    TempDir dir_;
};

} // namespace ename::test
