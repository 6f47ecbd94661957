// A planted fault: libmdb writing a byte to standard output or standard error while it reads a
// sound file (fuzz/driver/speaking_mdb.cpp, which this program loads in libmdb's place). The
// comparison the differential fuzzer runs must report it, the submit path must refuse the file as
// damaged, and `enamedb dump` must keep the byte out of its output and fail. Unplanted, the same
// library reads the file as the real one does.

#include "data_access/exceptions.h"
#include "fuzz/driver/reader_comparison.h"
#include "tests/reliability/reliability_support.h"
#include "tests/support/database_fixture.h"
#include "tests/support/name_database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlanted = "ENAME_PLANTED_MDB_OUTPUT";

class PlantedOutput : public ::testing::Test {
protected:
    ename::test::TempDir dir;
    fs::path file = dir / "ename.dat";
    std::string table;

    void SetUp() override {
        ename::test::writeNameDatabase(file, {ename::test::nameTable("enamem", 3)}, "pw1");
        std::ofstream(dir / "pw") << "pw1\n";
        ::unsetenv(kPlanted);
        table = "name\tlanguage\tmean:memo\n"
                "Name0000\tLang0000\tMean0000\n"
                "Name0001\tLang0001\tMean0001\n"
                "Name0002\tLang0002\tMean0002\n";
    }
    void TearDown() override { ::unsetenv(kPlanted); }

    ename::test::ProcessResult dump(const std::map<std::string, std::string>& environment) {
        return ename::test::runProcess({ename::test::enamedbPath(), "dump",
                                        "--password-file=" + (dir / "pw").string(), file.string(),
                                        "enamem"},
                                       {}, environment);
    }
};

TEST_F(PlantedOutput, UnplantedTheLibraryReadsAsTheRealOne) {
    const auto comparison = ename::fuzz::compareReaders(QString::fromStdString(file.string()));
    EXPECT_TRUE(comparison.accepted);
    EXPECT_TRUE(comparison.differences.empty()) << comparison.differences.front();
    const auto run = dump({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, table);
    EXPECT_EQ(run.err, "");
}

class PlantedOutputAt : public PlantedOutput, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlantedOutputAt, IsFoundAndReachesNoOutputOfOurs) {
    ::setenv(kPlanted, GetParam(), 1);
    const auto comparison = ename::fuzz::compareReaders(QString::fromStdString(file.string()));
    ASSERT_EQ(comparison.differences.size(), 1u);
    EXPECT_EQ(comparison.differences.front().rfind("libmdb wrote ", 0), 0u)
        << comparison.differences.front();
    EXPECT_NE(comparison.differences.front().find("\"X"), std::string::npos)
        << comparison.differences.front();

    const auto run = ename::test::runOnDamagedFile(file, ename::test::readBytes(file));
    ASSERT_EQ(run.result.outcome, ename::fuzz::SubmitOutcome::Refused);
    EXPECT_TRUE(run.result.errors.front().contains(QStringLiteral("不是有效的数据库文件")))
        << run.result.errors.front().toStdString();
    EXPECT_NE(run.fault.find("libmdb wrote "), std::string::npos);

    const auto dumped = dump({{kPlanted, GetParam()}});
    EXPECT_EQ(dumped.exitCode, 1);
    EXPECT_EQ(dumped.out, "");
    EXPECT_EQ(dumped.err, "enamedb: “" + file.string() + "”不是有效的数据库文件\n");
}

TEST_F(PlantedOutput, AQueryOnAnOpenConnectionAsksLibmdbOnlyForValuesItConverts) {
    // What the connect's check read of each table is all a query of the name tables needs, so it
    // reads them whatever libmdb would say now; a table with a Date/Time column is read through
    // libmdb, which then speaks, and is refused.
    ename::test::ProgramFolder program;
    program.writeDatabase({ename::test::nameTable("enamem", 3),
                           {"dated",
                            {{"when", jet::ColumnType::DateTime}, {"name", jet::ColumnType::Text}},
                            {{45000.25, std::string("a")}}}});
    ename::test::Components c(program.description());
    c.connection.Open();
    ::setenv(kPlanted, "stderr", 1);
    for (int submit = 0; submit < 2; ++submit) {
        c.query.SQL().Clear();
        c.query.SQL().Add("select * from ENAMEM;");
        c.query.Open();
        c.query.MoveBy(2);
        EXPECT_EQ(c.query.FieldText("name"), "Name0002");
        EXPECT_EQ(c.query.FieldNames(), QStringList({"name", "language", "mean"}));
    }
    c.query.SQL().Clear();
    c.query.SQL().Add("select * from dated;");
    try {
        c.query.Open();
        ADD_FAILURE() << "libmdb's words went unnoticed";
    } catch (const ename::data_access::EOleException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("不是有效的数据库文件")))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, PlantedOutputAt,
                         ::testing::Values("stdout", "stderr", "descriptor"),
                         [](const auto& shown) { return std::string(shown.param); });

} // namespace
