#pragma once

// A program folder with config/ename.dat in it, and the components set up on it as the
// window sets them up.

#include "TADOConnection.h"
#include "TADOQuery.h"
#include "database_fixture.h"
#include "temp_dir.h"

#include <QStringList>
#include <memory>

namespace ename::test {

class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& subfolder = "prog");

    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path databaseFile() const { return folder_ / "config" / "ename.dat"; }
    QString programFile() const;
    void writeDatabase(const std::vector<namedb::jet::Table>& tables,
                       const std::string& password = kPassword);

    static constexpr const char* kPassword = "123456abcdefg";

private:
    TempDir dir_;
    std::filesystem::path folder_;
};

struct Components {
    TADOConnection connection;
    TADOQuery query;
    explicit Components(const QString& description);
};

} // namespace ename::test
