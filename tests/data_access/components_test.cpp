// The connection and query components and our Jet provider, on real files.

#include "data_access/component_setup.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"
#include "data_access/exceptions.h"
#include "data_access/jet_provider.h"
#include "data_access/libmdb.h"
#include "jet/jet_format.h"
#include "jet/jet_header.h"
#include "jet/jet_row_layout.h"
#include "jet/little_endian.h"
#include "tests/support/connection_text.h"
#include "tests/support/name_database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/samples/sample_databases.h"
#include "tests/support/stored_row_bytes.h"

#include <QDir>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace ename::data_access;
using ename::test::Components;
using ename::test::nameTable;
using ename::test::parseConnectionString;
using ename::test::ProgramFolder;
namespace fs = std::filesystem;

QString openFailure(const ConnectionDescription& description,
                    const QString& statement = "select * from enamem;") {
    Components c(description);
    c.query.SQL().Add(statement);
    try {
        c.query.Open();
    } catch (const EOleException& e) {
        EXPECT_FALSE(c.connection.Connected() && statement.contains("enamem"));
        EXPECT_FALSE(c.query.Active());
        return e.message();
    }
    return {};
}

// A listening Unix socket at path; it stays there as a socket file after the descriptor closes.
void bindSocketAt(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void writeBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ConnectionDescription, IsJoinedFromTheProgramFolderAndThePassword) {
    EXPECT_EQ(connectionString(nameDatabaseDescription("/opt/ename/ename", "123456abcdefg")),
              "provider=microsoft.jet.oledb.4.0;password='';user id=admin;"
              "data source=/opt/ename/./config/ename.dat;persist security info=true;"
              "jet oledb:database password=123456abcdefg");
    EXPECT_EQ(programFolder("/ename"), "/");
}

TEST(ConnectionDescription, QuotesAFolderThatWouldChangeItsMeaning) {
    const QString folders[] = {"/tmp/a;b/", "/tmp/it's/", "/tmp/say \"hi\"/", "/tmp/名字;'\"/",
                               "/tmp/ lead/"};
    for (const auto& folder : folders) {
        const auto pairs = parseConnectionString(
            connectionString(nameDatabaseDescription(folder + "ename", "pw;x")));
        EXPECT_EQ(pairs.value(kDataSourceKey.toString()), folder + "./config/ename.dat")
            << folder.toStdString();
        EXPECT_EQ(pairs.value(kDatabasePasswordKey.toString()), "pw;x");
        EXPECT_EQ(pairs.value(kProviderKey.toString()), "microsoft.jet.oledb.4.0");
        EXPECT_EQ(pairs.value(kUserPasswordKey.toString()), "");
    }
}

TEST(ConnectionDescription, ParsesByTheUsualRules) {
    const auto pairs = parseConnectionString(" Provider = Microsoft.Jet.OLEDB.4.0 ;DATA "
                                             "SOURCE='a;''b';Password=\"x\"\"y\";empty=;last=z");
    EXPECT_EQ(pairs.value(kProviderKey.toString()), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(pairs.value(kDataSourceKey.toString()), "a;'b");
    EXPECT_EQ(pairs.value("password"), "x\"y");
    EXPECT_EQ(pairs.value("empty"), "");
    EXPECT_EQ(pairs.value("last"), "z");
}

TEST(Exceptions, MessagesFollowTheDisplayRules) {
    struct Case {
        QString description;
        QString message;
    } const cases[] = {
        {"Could not find file 'x'.  ", "Could not find file 'x'"},
        {"trailing dots...\r\n\t", "trailing dots"},
        {"找不到文件", "找不到文件"},
        {"。", "。"},
        {"", "OLE error 80004005"},
        {" . ", "OLE error 80004005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            EOleException(c.description, static_cast<std::int32_t>(0x80004005u), "s").message(),
            c.message)
            << c.description.toStdString();
    EXPECT_EQ(EDatabaseError::fieldNotFound("ADOQuery1", "mean").message(),
              "ADOQuery1: Field 'mean' not found");
}

class Provider : public ::testing::Test {
protected:
    ProgramFolder program;
    ConnectionDescription
    description(const std::string& password = ProgramFolder::kPassword) const {
        return nameDatabaseDescription(program.programFile(), password);
    }
    QString path() const {
        return QString::fromStdString(program.folder().string()) + "/./config/ename.dat";
    }
};

TEST_F(Provider, RefusesUnusableFilesWithAMessageNamingTheFileAndNeverThePassword) {
    // Each case replaces config/ename.dat (or its folder) before the connect.
    const auto good =
        jet::writeDatabase({nameTable("enamem", 300)}, {ProgramFolder::kPassword, 0, 45000.0});
    const auto withHeader = [&](auto edit) {
        auto bytes = good;
        edit(bytes);
        return bytes;
    };
    std::vector<std::uint8_t> noise(8 * 4096);
    std::mt19937 random(3);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> bytes; // nullopt: no file at all
        bool configFolder;
        QString message;
    };
    const Case cases[] = {
        {"no config folder", std::nullopt, false,
         "“" + path() + "”不是有效的路径。请确认路径名称拼写正确"},
        {"no file", std::nullopt, true, "找不到文件“" + path() + "”"},
        {"empty file", std::vector<std::uint8_t>{}, true, "“" + path() + "”不是有效的数据库文件"},
        {"random bytes", noise, true, "“" + path() + "”不是有效的数据库文件"},
        {"cut inside a page",
         std::vector<std::uint8_t>(good.begin(), good.begin() + 3 * 4096 + 100), true,
         "“" + path() + "”不是有效的数据库文件"},
        {"cut before the catalog", std::vector<std::uint8_t>(good.begin(), good.begin() + 2 * 4096),
         true, "“" + path() + "”不是有效的数据库文件"},
        {"Jet 3", withHeader([](auto& b) { b[0x14] = 0; }), true,
         "无法识别的数据库格式“" + path() + "”"},
        {"ACE", withHeader([](auto& b) {
             std::memcpy(b.data() + 4, "Standard ACE DB", 15);
             b[0x14] = 3;
         }),
         true, "无法识别的数据库格式“" + path() + "”"},
    };
    for (const auto& c : cases) {
        fs::remove_all(program.folder() / "config");
        if (c.configFolder)
            fs::create_directories(program.folder() / "config");
        if (c.bytes)
            writeBytes(program.databaseFile(), *c.bytes);
        const QString message = openFailure(description());
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_FALSE(message.contains(ProgramFolder::kPassword)) << c.what;
    }
}

TEST_F(Provider, OpensAPasswordFileOnlyWithExactlyThatPassword) {
    program.writeDatabase({nameTable("enamem", 3)}, "Secret1");
    for (const std::string wrong : {"", "secret1", "Secret", "Secret1 ", "Secret12"}) {
        const QString message = openFailure(description(wrong));
        EXPECT_EQ(message, "密码无效") << wrong;
        EXPECT_TRUE(wrong.empty() || !message.contains(QString::fromStdString(wrong)));
    }
    EXPECT_EQ(openFailure(description("Secret1")), "");

    // A U+FEFF that starts the password is one of its characters, not a byte order mark.
    program.writeDatabase({nameTable("enamem", 3)}, "\uFEFFSecret1");
    EXPECT_EQ(openFailure(description("\uFEFFSecret1")), "");
    EXPECT_EQ(openFailure(description("Secret1")), "密码无效");

    // A file without a password opens whatever the setting holds, as the engine does.
    program.writeDatabase({nameTable("enamem", 3)}, "");
    EXPECT_EQ(openFailure(description("anything")), "");
}

TEST_F(Provider, TakesThePasswordToTheHeaderCheckCharacterForCharacter) {
    // Each file opens with its password exactly as given, and not with what a reading of the
    // connection text or a conversion on the way could have made of it: the password without a
    // character at its ends, blanks trimmed, a quote or separator taken for the text's own.
    struct Case {
        const char* what;
        std::string password;
        std::string near;
    } const cases[] = {
        {"a leading U+FEFF", "\uFEFFpw", "pw"},
        {"U+FEFF alone", "\uFEFF", "\uFEFF\uFEFF"},
        {"U+FEFF inside and last", "p\uFEFFw\uFEFF", "p\uFEFFw"},
        {"ASCII blanks around it", " pw\t", "pw"},
        {"other blanks around it", "\u3000密码\u00A0\u0085", "密码"},
        {"the text's separators", "a;b=c", "a"},
        {"both quotes", "'\"pw\"'", "\"pw\""},
        {"quoted as the text quotes", "\"pw\"", "pw"},
        {"a line break inside", "p\rw", "pw"},
        {"the plane's last characters", "\uFFFD\uFFFE\uFFFF", "\uFFFD\uFFFE"},
        {"letters a case fold would join", "ǅİß", "ǆi̇ss"},
        {"twenty characters", "一二三四五六七八九十一二三四五六七八九十",
         "一二三四五六七八九十一二三四五六七八九"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.writeDatabase({nameTable("enamem", 3)}, c.password);
        EXPECT_EQ(openFailure(description(c.password)), "");
        EXPECT_EQ(openFailure(description(c.near)), "密码无效");
    }
    // Bytes that are no UTF-8 are no password at all, not the replacement character a lenient
    // decoder would make of them.
    program.writeDatabase({nameTable("enamem", 3)}, "\uFFFD");
    for (const std::string broken : {"\xFF", "\xEF\xBF", "\xED\xA0\x80"})
        EXPECT_EQ(openFailure(description(broken)), "密码无效");
}

TEST_F(Provider, ReadsEngineWrittenFiles) {
    const auto dir = ename::test::engineFixturesDir();
    if (!dir)
        GTEST_SKIP() << "engine-written fixtures not present";
    struct Case {
        const char* file;
        std::string password;
        QString message;
    } const cases[] = {
        {"V2000_with-password.mdb", "password", ""},
        {"V2000_with-password.mdb", "Password", "密码无效"},
        {"V2000_with-password.mdb", "", "密码无效"},
        {"V2000_no-password.mdb", "whatever", ""},
    };
    for (const auto& c : cases) {
        Components components(
            databaseDescription(QString::fromStdString((*dir / c.file).string()), c.password));
        components.query.SQL().Add("select * from table1");
        try {
            components.query.Open();
            EXPECT_EQ(c.message, "") << c.file;
            QStringList data;
            do
                data << components.query.FieldText("id") + "=" + components.query.FieldText("DATA");
            while (components.query.MoveBy(1));
            EXPECT_EQ(data, (QStringList{"1=One", "2=Two", "3=Three"})) << c.file;
        } catch (const EOleException& e) {
            EXPECT_EQ(e.message(), c.message) << c.file << " " << c.password;
        }
    }
}

TEST_F(Provider, FindsTheFileWhateverTheWorkingFolderAndNeverWritesIt) {
    program.writeDatabase({nameTable("enamem", 20)});
    const auto before = readBytes(program.databaseFile());
    const auto modified = fs::last_write_time(program.databaseFile());
    const QString previous = QDir::currentPath();
    QDir::setCurrent("/");
    {
        Components c(description());
        c.query.SQL().Add("select * from ENAMEM;\r\n");
        c.query.Open();
        c.query.MoveBy(5);
        EXPECT_EQ(c.query.FieldText("name"), "Name0005");
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(readBytes(program.databaseFile()), before);
    EXPECT_EQ(fs::last_write_time(program.databaseFile()), modified);
}

TEST(ProviderFolder, OpensTheDatabaseOfAFolderWhoseNameHoldsSeparatorsAndQuotes) {
    for (const std::string name : {"名字;it's", "say \"hi\"", "a=b;c"}) {
        ProgramFolder program(name);
        program.writeDatabase({nameTable("enamem", 2)});
        Components c(nameDatabaseDescription(program.programFile(), ProgramFolder::kPassword));
        c.query.SQL().Add("select * from enamem;");
        EXPECT_NO_THROW(c.query.Open()) << name;
        EXPECT_EQ(c.query.FieldText("name"), "Name0000") << name;
    }
}

TEST_F(Provider, RunsOnlySelectAllStatements) {
    program.writeDatabase({nameTable("enamem", 2)});
    const QString accepted[] = {"select * from enamem;", "SELECT * FROM enamem",
                                "select * from enamem ;\r\n", "  select\t*\r\nfrom [enamem]  "};
    const QString refused[] = {"select name from enamem;",
                               "select * from enamem; drop table enamem",
                               "delete from enamem",
                               "select * from enamem;;",
                               "",
                               "select * from [enamem"};
    Components c(description());
    for (const auto& statement : accepted) {
        c.query.SQL().Clear();
        c.query.SQL().Add(statement);
        EXPECT_NO_THROW(c.query.Open()) << statement.toStdString();
    }
    for (const auto& statement : refused) {
        c.query.SQL().Clear();
        c.query.SQL().Add(statement);
        EXPECT_THROW(c.query.Open(), EOleException) << statement.toStdString();
        EXPECT_FALSE(c.query.Active());
    }
}

TEST_F(Provider, QueryWalksForwardAndStopsAtItsEnd) {
    program.writeDatabase({nameTable("enamem", 5), nameTable("enamef", 0)});
    Components c(description());
    c.query.SQL().Add("select * from enamem;");
    EXPECT_EQ(c.query.CommandText(), "select * from enamem;\r\n");
    c.query.Open();
    EXPECT_EQ(c.query.MoveBy(0), 0);
    EXPECT_EQ(c.query.FieldText("NAME"), "Name0000");
    EXPECT_EQ(c.query.MoveBy(3), 3);
    EXPECT_FALSE(c.query.Eof());
    EXPECT_EQ(c.query.MoveBy(3), 1); // stops on the last row and marks the end
    EXPECT_TRUE(c.query.Eof());
    EXPECT_EQ(c.query.FieldText("name"), "Name0004");
    EXPECT_EQ(c.query.MoveBy(1), 0);
    EXPECT_EQ(c.query.FieldText("name"), "Name0004");
    EXPECT_THROW(c.query.FieldText("meaning"), EDatabaseError);

    // Every change of the statement closes the query; clearing an empty list changes nothing.
    c.query.SQL().Clear();
    EXPECT_FALSE(c.query.Active());
    EXPECT_EQ(c.query.CommandText(), "");
    c.query.SQL().Add("select * from enamef;");
    c.query.Open();
    EXPECT_TRUE(c.query.Eof());
    EXPECT_EQ(c.query.FieldText("mean"), "");
    c.query.SQL().Add("-- a second line");
    EXPECT_FALSE(c.query.Active());
    EXPECT_EQ(c.query.CommandText(), "select * from enamef;\r\n-- a second line\r\n");
    EXPECT_TRUE(c.connection.Connected());
}

TEST_F(Provider, QueryLooksAColumnUpOnceForEveryRow) {
    // The column of the name in any case, its place good for every row of the query.
    jet::Table table{"enamem",
                     {{"name", jet::ColumnType::Text},
                      {"language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Text}},
                     {{std::string("a0"), std::string("b0"), std::string("m0")},
                      {std::string("a1"), std::string("b1"), std::string("m1")}}};
    program.writeDatabase({table});
    Components c(description());
    c.query.SQL().Add("select * from enamem;");
    EXPECT_THROW(c.query.FieldIndex("name"), EDatabaseError); // closed
    c.query.Open();
    const int name = c.query.FieldIndex("NAME");
    const int mean = c.query.FieldIndex("Mean");
    EXPECT_EQ(name, 0);
    EXPECT_EQ(c.query.FieldTextAt(mean), "m0");
    c.query.MoveBy(1);
    EXPECT_EQ(c.query.FieldTextAt(name), "a1");
    EXPECT_EQ(c.query.FieldTextAt(mean), "m1");
    try {
        c.query.FieldIndex("meaning");
        ADD_FAILURE() << "no column is named so";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "ADOQuery1: Field 'meaning' not found");
    }
}

TEST_F(Provider, ReadsTextBeyondTheBasicPlaneAndBothTextForms) {
    // libmdb alone reads 𠮷 as "??"; the one-byte form and long-value Memo take other paths.
    jet::Table table{"enamem",
                     {{"name", jet::ColumnType::Text},
                      {"language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Memo}},
                     {}};
    const std::string longMeaning(2000, 'y');
    table.rows.push_back({std::string("𠮷野"), std::string("Zoë"), std::string("𠮷 and 李")});
    table.rows.push_back({std::string("ab"), std::string("x"), longMeaning});
    program.writeDatabase({table});
    Components c(description());
    c.query.SQL().Add("select * from enamem;");
    c.query.Open();
    EXPECT_EQ(c.query.FieldText("name"), QStringLiteral("𠮷野"));
    EXPECT_EQ(c.query.FieldText("language"), QStringLiteral("Zoë"));
    EXPECT_EQ(c.query.FieldText("mean"), QStringLiteral("𠮷 and 李"));
    c.query.MoveBy(1);
    EXPECT_EQ(c.query.FieldText("name"), "ab");
    EXPECT_EQ(c.query.FieldText("mean"), QString::fromStdString(longMeaning));
}

TEST_F(Provider, ReadsEveryMemoWholeHoweverLong) {
    // Memo values kept in the row, in one long-value row and in chains of them, in both text
    // forms and beyond the basic plane; libmdb alone cut them at its bind size.
    struct Case {
        const char* what;
        std::string meaning;
    };
    std::string beyondPlane;
    for (int i = 0; i < 70'000; ++i)
        beyondPlane += "𠮷";
    std::string mixed;
    for (int i = 0; i < 30'000; ++i)
        mixed += "Zoë 李 ";
    const Case cases[] = {
        {"kept in the row", "short"},
        {"one long-value row", std::string(2000, 'y')},
        {"a chain, one-byte form", std::string(300'000, 'm')},
        {"a chain beyond the basic plane", beyondPlane},
        {"a chain of mixed text", mixed},
    };
    jet::Table table{"enamem",
                     {{"name", jet::ColumnType::Text},
                      {"language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Memo}},
                     {}};
    for (const auto& c : cases)
        table.rows.push_back({std::string(c.what), std::string("x"), c.meaning});
    for (const std::uint32_t dbKey : {0u, 0x1234ABCDu}) {
        fs::create_directories(program.folder() / "config");
        const auto bytes = jet::writeDatabase({table}, {ProgramFolder::kPassword, dbKey, 45000.0});
        writeBytes(program.databaseFile(), bytes);
        Components c(description());
        c.query.SQL().Add("select * from enamem;");
        c.query.Open();
        for (const auto& expected : cases) {
            EXPECT_EQ(c.query.FieldText("name").toStdString(), expected.what);
            const QString mean = c.query.FieldText("mean");
            EXPECT_EQ(mean.size(), QString::fromStdString(expected.meaning).size())
                << expected.what << ", key " << dbKey;
            EXPECT_TRUE(mean == QString::fromStdString(expected.meaning))
                << expected.what << ", key " << dbKey;
            c.query.MoveBy(1);
        }
    }
}

TEST_F(Provider, RefusesWhatIsNoRegularFileOfADatabasesSizeWithoutReadingIt) {
    // Each case puts something other than a database file at config/ename.dat. A FIFO or a
    // device would hold a reader that opens it blocking; a file of many gigabytes would take
    // all memory before anything looked at it.
    const auto good =
        jet::writeDatabase({nameTable("enamem", 3)}, {ProgramFolder::kPassword, 0, 45000.0});
    const auto writeGoodThenGrow = [&](std::uintmax_t size) {
        return [&good, size](const fs::path& file) {
            writeBytes(file, good);
            fs::resize_file(file, size);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a socket", [](const fs::path& file) { bindSocketAt(file); }},
        {"/dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"/dev/null", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }},
        {"a database grown past 2 GB", writeGoodThenGrow((std::uintmax_t{2} << 30) + 4096)},
        {"a database grown to 4 GB", writeGoodThenGrow(std::uintmax_t{4} << 30)},
        {"a database grown to 64 GB", writeGoodThenGrow(std::uintmax_t{64} << 30)},
        {"1 GB of zeros",
         [](const fs::path& file) {
             std::ofstream{file};
             fs::resize_file(file, std::uintmax_t{1} << 30);
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(program.folder() / "config");
        fs::create_directories(program.folder() / "config");
        c.make(program.databaseFile());
        EXPECT_EQ(openFailure(description()).toStdString(),
                  ("“" + path() + "”不是有效的数据库文件").toStdString())
            << c.what;
    }
}

TEST_F(Provider, NeverFindsADataSourceFromTheWorkingFolder) {
    // A relative data source would name whatever database the working folder holds.
    program.writeDatabase({nameTable("enamem", 3)});
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(program.folder().string())));
    for (const QString relative : {"./config/ename.dat", "config/ename.dat", "ename"}) {
        const QString message =
            openFailure(databaseDescription(relative, ProgramFolder::kPassword));
        EXPECT_EQ(message.toStdString(),
                  ("“" + relative + "”不是有效的路径。请确认路径名称拼写正确").toStdString());
    }
    QDir::setCurrent(saved);
}

// Every row and every value of every table, read where the file stores them and through
// libmdb's conversion, must be the same texts in the same order.
void expectBothReadPathsAgree(const QString& file, const std::string& password) {
    const auto provider = JetProvider::open(LibMdb::instance(), databaseDescription(file, password),
                                            std::chrono::seconds(15));
    const QStringList tables = provider->tableNames();
    ASSERT_FALSE(tables.isEmpty()) << file.toStdString();
    for (const QString& table : tables) {
        const QString statement = QStringLiteral("select * from [%1];").arg(table);
        const auto fastest =
            provider->execute(statement, std::chrono::seconds(30), JetProvider::ReadPath::Fastest);
        const auto libmdb =
            provider->execute(statement, std::chrono::seconds(30), JetProvider::ReadPath::Libmdb);
        const std::string where = file.toStdString() + ", " + table.toStdString();
        EXPECT_EQ(fastest.fieldNames, libmdb.fieldNames) << where;
        std::size_t r = 0;
        for (; libmdb.hasRow(r); ++r) {
            ASSERT_TRUE(fastest.hasRow(r)) << where << ": row " << r << " missing";
            for (qsizetype c = 0; c < fastest.fieldNames.size(); ++c)
                ASSERT_EQ(fastest.rows->value(r, std::size_t(c)).toStdString(),
                          libmdb.rows->value(r, std::size_t(c)).toStdString())
                    << where << ", row " << r << ", column " << fastest.fieldNames[c].toStdString();
        }
        EXPECT_FALSE(fastest.hasRow(r)) << where << ": a row more than libmdb gives";
    }
}

TEST_F(Provider, ReadsEveryRowAsLibmdbDoes) {
    // Writer-made tables of every column type the writer has, NULLs among them; a table with a
    // Date/Time column is read through libmdb either way.
    namespace j = jet;
    j::Table everyType{"every_type",
                       {{"flag", j::ColumnType::Boolean},
                        {"n", j::ColumnType::Long},
                        {"small", j::ColumnType::Integer},
                        {"name", j::ColumnType::Text},
                        {"mean", j::ColumnType::Memo}},
                       {}};
    for (int i = 0; i < 700; ++i)
        everyType.rows.push_back(
            {i % 3 == 0, i % 7 == 0 ? j::Value{} : j::Value{i * 1000 - 350000},
             i % 11 == 0 ? j::Value{} : j::Value{i - 350},
             i % 13 == 0 ? j::Value{} : j::Value{"Zoë 𠮷 " + std::to_string(i)},
             i % 17 == 0 ? j::Value{} : j::Value{std::string(std::size_t(i) * 7, 'm')}});
    j::Table dated{"dated",
                   {{"when", j::ColumnType::DateTime}, {"name", j::ColumnType::Text}},
                   {{45000.25, std::string("a")}, {j::Value{}, std::string("b")}}};
    for (const std::uint32_t dbKey : {0u, 0x5EED1234u}) {
        const auto bytes =
            j::writeDatabase({everyType, dated, nameTable("enamem", 300), nameTable("enamef", 0)},
                             {ProgramFolder::kPassword, dbKey, 45000.0});
        writeBytes(program.databaseFile(), bytes);
        expectBothReadPathsAgree(path(), ProgramFolder::kPassword);
    }
    // A later data page that counts no rows: the reader still reads its row 0.
    {
        auto bytes =
            j::writeDatabase({nameTable("enamem", 400)}, {ProgramFolder::kPassword, 0, 45000.0});
        int dataPagesSeen = 0;
        for (std::size_t p = 3; p * j::kPageSize < bytes.size(); ++p) {
            const auto page = std::span(bytes).subspan(p * j::kPageSize, j::kPageSize);
            if (page[0] == j::kPageData && jet::readU32(page, j::kDataOwnerOffset) > 2 &&
                ++dataPagesSeen == 2)
                jet::writeU16(std::span(bytes).subspan(p * j::kPageSize, j::kPageSize),
                              j::kDataRowCountOffset, 0);
        }
        ASSERT_GE(dataPagesSeen, 2);
        writeBytes(program.databaseFile(), bytes);
        expectBothReadPathsAgree(path(), ProgramFolder::kPassword);
    }
    for (const auto& sample : ename::fuzz::sampleDatabases()) {
        writeBytes(program.databaseFile(), sample.bytes);
        expectBothReadPathsAgree(path(), "sample7pw");
    }
}

TEST_F(Provider, ReadsARowWhoseNullColumnHasOffsetsLibmdbDoesNotLookAt) {
    // Row 7's language is NULL. libmdb takes a variable column's place from its start and end
    // offsets and tests only the end against the row: a NULL column's start it ignores, so the
    // row is read whatever that start says. Language is the first variable column, so its start
    // offset is no other column's.
    namespace j = jet;
    j::Table table{"enamem",
                   {{"language", j::ColumnType::Text},
                    {"name", j::ColumnType::Text},
                    {"mean", j::ColumnType::Memo}},
                   {}};
    for (int i = 0; i < 30; ++i)
        table.rows.push_back({i == 7 ? j::Value{} : j::Value{"Lang" + std::to_string(i)},
                              "Name" + std::to_string(i), "Mean" + std::to_string(i)});
    const auto written = j::writeDatabase({table}, {ProgramFolder::kPassword, 0, 45000.0});
    const struct {
        const char* what;
        std::uint16_t (*start)(std::uint16_t end); // of the NULL column
    } cases[] = {
        {"a start after its end", [](std::uint16_t end) { return std::uint16_t(end + 1); }},
        {"a start past the row", [](std::uint16_t) { return std::uint16_t(0xFFFF); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = written;
        const auto row = ename::test::rowsOfTable(bytes, 3).at(7);
        const std::size_t start = ename::test::variableOffsetAt(bytes, row, 0);
        const std::size_t end = ename::test::variableOffsetAt(bytes, row, 1);
        j::writeU16(bytes, start, c.start(j::readU16(bytes, end)));
        writeBytes(program.databaseFile(), bytes);
        expectBothReadPathsAgree(path(), ProgramFolder::kPassword);

        const auto provider =
            JetProvider::open(LibMdb::instance(), description(), std::chrono::seconds(15));
        const auto result =
            provider->execute(QStringLiteral("select * from enamem;"), std::chrono::seconds(30));
        std::size_t rows = 0;
        while (result.hasRow(rows))
            ++rows;
        ASSERT_EQ(rows, 30u);
        EXPECT_EQ(result.rows->value(7, 0), QString());
        EXPECT_EQ(result.rows->value(7, 1), QStringLiteral("Name7"));
        EXPECT_EQ(result.rows->value(8, 0), QStringLiteral("Lang8"));
    }
}

TEST_F(Provider, ListsTheTablesReadersListHidingEitherSystemFlag) {
    // A catalog row's Flags make its table a system one to readers with the bit 0x80000000 or
    // 0x2; no other bit does.
    namespace j = jet;
    const struct {
        const char* table;
        std::uint32_t flags;
        bool listed;
    } cases[] = {
        {"plain", 0, true},
        {"system", 0x80000000u, false},
        {"engines_own", 0x2u, false},
        {"both", 0x80000002u, false},
        {"every_other_bit", ~0x80000002u, true},
    };
    std::vector<j::Table> tables;
    for (const auto& c : cases)
        tables.push_back(nameTable(c.table, 2));
    auto bytes = j::writeDatabase(tables, {ProgramFolder::kPassword, 0, 45000.0});
    const auto catalog = ename::test::rowsOfTable(bytes, j::kCatalogDefinitionPage);
    // The writer's catalog rows: its two containers, itself, then the tables in order.
    ASSERT_EQ(catalog.size(), 3 + std::size(cases));
    const auto flags =
        ename::test::columnNamed(ename::test::columnsOfTable(std::span(bytes).subspan(
                                     j::kCatalogDefinitionPage * j::kPageSize, j::kPageSize)),
                                 "Flags");
    std::string listed; // one name a line, as mdb-tables -1 lists them
    for (std::size_t t = 0; t < std::size(cases); ++t) {
        j::writeU32(bytes, catalog[3 + t].start + j::kRowFixedAreaOffset + flags.place.fixedOffset,
                    cases[t].flags);
        if (cases[t].listed)
            listed += std::string(cases[t].table) + "\n";
    }
    writeBytes(program.databaseFile(), bytes);

    const auto provider =
        JetProvider::open(LibMdb::instance(), description(), std::chrono::seconds(15));
    std::string ours;
    for (const QString& name : provider->tableNames())
        ours += name.toStdString() + "\n";
    EXPECT_EQ(ours, listed);
    EXPECT_EQ(ename::test::runProcess({"mdb-tables", "-1", program.databaseFile().string()}).out,
              listed);
}

TEST(ProviderReadPaths, AgreeOnTheBundledDatabaseAndEngineWrittenFiles) {
    expectBothReadPathsAgree(ENAME_BUNDLED_DATABASE_FOR_COMPONENTS,
                             std::string(ename::data_access::buildDatabasePassword()));
    const auto dir = ename::test::engineFixturesDir();
    if (!dir)
        GTEST_SKIP() << "engine-written fixtures not present";
    for (const auto& entry : fs::directory_iterator(*dir))
        if (entry.path().extension() == ".mdb" || entry.path().extension() == ".accdb") {
            const bool withPassword =
                entry.path().filename().string().find("with-password") != std::string::npos;
            try {
                expectBothReadPathsAgree(QString::fromStdString(entry.path().string()),
                                         withPassword ? "password" : "");
            } catch (const EOleException& e) {
                // Formats other than Jet 4.0 are refused by both paths alike.
                EXPECT_TRUE(e.message().contains(QStringLiteral("无法识别的数据库格式")))
                    << entry.path() << ": " << e.message().toStdString();
            }
        }
}

TEST_F(Provider, RefusesADescriptionOfAnotherProvider) {
    program.writeDatabase({nameTable("enamem", 3)});
    auto described = description();
    // The provider takes its name in any letter case, as the text's lower case shows it.
    described.provider = kJetProvider.toString().toUpper();
    EXPECT_EQ(openFailure(described), "");
    for (const QString& other :
         {QStringLiteral("Microsoft.ACE.OLEDB.12.0"), QString(), kJetProvider.toString() + u' '}) {
        described.provider = other;
        EXPECT_EQ(openFailure(described), "找不到提供程序。可能未正确安装") << other.toStdString();
    }
}

TEST(Components, HaveTheirDesignerNamesAndDefaults) {
    TADOConnection connection;
    TADOQuery query;
    EXPECT_EQ(connection.Name(), "ADOConnection1");
    EXPECT_EQ(query.Name(), "ADOQuery1");
    EXPECT_TRUE(connection.LoginPrompt());
    EXPECT_FALSE(connection.Connected());
    EXPECT_TRUE(connection.KeepConnection());
    EXPECT_EQ(connection.ConnectionTimeout(), 15);
    EXPECT_EQ(connection.Mode(), cmUnknown);
    EXPECT_EQ(connection.CursorLocation(), clUseClient);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.CommandTimeout(), 30);
    EXPECT_EQ(query.CursorType(), ctKeyset);
    EXPECT_EQ(query.LockType(), ltOptimistic);
    EXPECT_EQ(query.MaxRecords(), 0);
}

} // namespace
