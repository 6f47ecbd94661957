#pragma once

// A program folder with config/ename.dat in it, and the components set up on it as the
// window sets them up.

#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "data_access/connection_string.h"
#include "tests/support/database_fixture.h"
#include "tests/support/temp_dir.h"

#include <QStringList>
#include <memory>

namespace ename::test {

// A program folder with its config folder, of a test's own: config/ename.dat made by our
// writer with the test's own password (never the build's), the connection description that
// reaches it, and what `enamedb pick` prints for it.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& subfolder = "prog");

    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path databaseFile() const { return folder_ / "config" / "ename.dat"; }
    // The program's file, whose folder holds config/ename.dat.
    QString programFile() const;
    // What FormCreate would assign for a program in this folder, with this password.
    data_access::ConnectionDescription description(const std::string& password = kPassword) const;

    void writeDatabase(const std::vector<jet::Table>& tables,
                       const std::string& password = kPassword);
    void removeDatabase();

    // The lines of the last of `submits` submits, as `enamedb pick` prints them for a database
    // of the test's own password.
    QStringList pickedLines(const QString& gender, int submits) const;

    static constexpr const char* kPassword = "123456abcdefg";

private:
    TempDir dir_;
    std::filesystem::path folder_;
};

// Name tables enamem and enamef of rows each; the female names start with "F".
std::vector<jet::Table> maleAndFemaleTables(int rows);

struct Components {
    data_access::TADOConnection connection;
    data_access::TADOQuery query;
    explicit Components(data_access::ConnectionDescription description);
};

} // namespace ename::test
