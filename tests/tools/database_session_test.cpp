// enamedb's session on the file its command line names: the components set up as the window
// sets up its own, and the password of the password file reaching the provider as written.

#include "data_access/connection_string.h"
#include "tests/support/name_database_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"
#include "tools/database_session.h"

#include <QDir>
#include <gtest/gtest.h>

namespace ename::test {
namespace {

TEST(DatabaseSession, SetsUpTheComponentsAsTheWindowDoesOnTheFileNamedFromTheWorkingFolder) {
    ProgramFolder program("名字 with spaces");
    // The file's byte order mark is dropped; the U+FEFF after it is the password's own.
    const std::string password = "\uFEFF密 码";
    program.writeDatabase({nameTable("enamem", 4)}, password);
    TempDir dir;
    writeText(dir / "pw", "\xEF\xBB\xBF" + password + "\n");
    const enamedb::CommandLine commandLine{{}, {{"password-file", (dir / "pw").string()}}};

    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(program.folder().string())));
    enamedb::DatabaseSession session("config/ename.dat", commandLine);
    ASSERT_TRUE(QDir::setCurrent(saved));

    EXPECT_FALSE(session.connection.LoginPrompt());
    EXPECT_EQ(session.connection.Provider(), data_access::kJetProvider.toString());
    EXPECT_EQ(session.query.Connection(), &session.connection);
    EXPECT_FALSE(session.connection.Connected());
    // Compared, not printed, as the window's is.
    EXPECT_TRUE(session.connection.ConnectionString() ==
                data_access::connectionString(data_access::databaseDescription(
                    QString::fromStdString(program.databaseFile().string()), password)));

    // Named from the folder it was started in, the file is still found after a move elsewhere.
    session.query.SQL().Add(enamedb::selectAllFrom("enamem"));
    session.query.Open();
    EXPECT_EQ(session.query.FieldText("name"), "Name0000");
}

} // namespace
} // namespace ename::test
