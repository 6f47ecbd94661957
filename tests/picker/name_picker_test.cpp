// Submits against real databases made by our writer, as a user's clicks make them.

#include "data_access/connection_string.h"
#include "data_access/exceptions.h"
#include "picker/name_picker.h"
#include "picker/string_line_list.h"
#include "tests/support/name_database_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ename::picker;
using ename::test::Components;
using ename::test::nameTable;
using ename::test::ProgramFolder;

using Lines = StringLineList;

QString row(const char* prefix, int i) {
    return QString::asprintf("%s%04d", prefix, i);
}

// The 30 lines a submit shows for these rows of a nameTable.
QStringList linesOfRows(const std::vector<int>& rows) {
    QStringList lines;
    for (const int r : rows)
        lines << row("Name", r) << QStringLiteral("起源：") + row("Lang", r)
              << QStringLiteral("解释：") + row("Mean", r);
    return lines;
}

class Submit : public ::testing::Test {
protected:
    ProgramFolder program;
    RandomSource random;
    Lines lines;
    std::unique_ptr<Components> components;

    void open(const std::vector<jet::Table>& tables) {
        program.writeDatabase(tables);
        components = std::make_unique<Components>(ename::data_access::nameDatabaseDescription(
            program.programFile(), ProgramFolder::kPassword));
    }
    void submit(const QString& gender = QStringLiteral("男")) {
        submitNames(components->query, random, gender, lines);
    }
    // The message of the failure a submit raises, empty when it succeeds.
    QString failingSubmit(const QString& gender = QStringLiteral("男")) {
        try {
            submit(gender);
        } catch (const ename::data_access::Exception& e) {
            return e.message();
        }
        return {};
    }
};

TEST(RandomSource, DrawsTheKnownSequenceFromStateZero) {
    RandomSource random;
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 30; ++i)
        draws.push_back(random.draw(100));
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{0,  3,  86, 20, 27, 67, 31, 16, 37, 42,
                                                 8,  47, 7,  84, 5,  29, 91, 36, 77, 32,
                                                 69, 84, 71, 30, 16, 32, 46, 24, 82, 27}));
    RandomSource other;
    other.draw(7);
    EXPECT_EQ(other.state(), 1u); // (0 × 134775813 + 1) mod 2^32
}

TEST_F(Submit, FirstThreeSubmitsWalkTheKnownRows) {
    open({nameTable("enamem", 1000)});
    submit();
    EXPECT_EQ(lines.lines, linesOfRows({0, 3, 89, 109, 136, 203, 234, 250, 287, 329}));
    submit();
    EXPECT_EQ(lines.lines, linesOfRows({8, 55, 62, 146, 151, 180, 271, 307, 384, 416}));
    submit();
    EXPECT_EQ(lines.lines, linesOfRows({69, 153, 224, 254, 270, 302, 348, 372, 454, 481}));
    EXPECT_FALSE(components->query.Active());
    EXPECT_TRUE(components->connection.Connected());
}

// The build arranges the name lists by the rows the walk shows; a submit on a real table must
// show exactly those rows, whatever the table's length.
TEST_F(Submit, ShowsTheRowsTheWalkPredicts) {
    for (const int rows : {12, 150, 745}) {
        SCOPED_TRACE(rows);
        open({nameTable("enamem", rows)});
        random = RandomSource();
        ShownRows walk(static_cast<std::size_t>(rows));
        for (int s = 0; s < 20; ++s) {
            const auto shown = walk.nextSubmit();
            submit();
            ASSERT_EQ(lines.lines, linesOfRows(std::vector<int>(shown.begin(), shown.end())))
                << "submit " << s;
        }
        components.reset();
    }
}

TEST_F(Submit, ShortTablesRepeatTheirLastRow) {
    open({nameTable("enamem", 100), nameTable("enamef", 1)});
    submit();
    EXPECT_EQ(lines.lines, linesOfRows({0, 3, 89, 99, 99, 99, 99, 99, 99, 99}));
    submit(QStringLiteral("女"));
    EXPECT_EQ(lines.lines, linesOfRows(std::vector<int>(10, 0)));
}

TEST_F(Submit, EmptyTableShowsEmptyPicks) {
    open({nameTable("enamem", 0)});
    submit();
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QString() << QStringLiteral("起源：") << QStringLiteral("解释：");
    EXPECT_EQ(lines.lines, expected);
}

TEST_F(Submit, NullsReadAsEmptyTextAndColumnsAreFoundIgnoringCase) {
    jet::Table table{"enamem",
                     {{"Extra", jet::ColumnType::Long},
                      {"NAME", jet::ColumnType::Text},
                      {"x", jet::ColumnType::Boolean},
                      {"Language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Memo},
                      {"after", jet::ColumnType::Text}},
                     {}};
    table.rows.push_back(
        {1, std::string("Ada"), true, std::monostate{}, std::string("高贵"), std::string("z")});
    for (int i = 0; i < 3; ++i)
        table.rows.push_back({2, std::monostate{}, false, std::string("拉丁语"), std::string("光"),
                              std::monostate{}});
    open({table});
    submit();
    ASSERT_EQ(lines.lines.size(), 30);
    EXPECT_EQ(lines.lines.mid(0, 3),
              (QStringList{"Ada", QStringLiteral("起源："), QStringLiteral("解释：高贵")}));
    EXPECT_EQ(lines.lines.mid(3, 3),
              (QStringList{"", QStringLiteral("起源：拉丁语"), QStringLiteral("解释：光")}));
}

TEST_F(Submit, MissingColumnFailsEverySubmitAfterOneDraw) {
    open({ename::test::withoutColumn(nameTable("enamem", 50), "mean"), nameTable("enamef", 500)});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(failingSubmit(), QStringLiteral("ADOQuery1: Field 'mean' not found"));
        EXPECT_TRUE(lines.lines.isEmpty());
        EXPECT_TRUE(components->query.Active()); // left open by the failed read
    }
    RandomSource twoDraws;
    twoDraws.draw(100);
    twoDraws.draw(100);
    EXPECT_EQ(random.state(), twoDraws.state());

    // The next statement change closes the query; the walk goes on with the third draw, 86.
    submit(QStringLiteral("女"));
    EXPECT_EQ(lines.lines.first(), row("Name", 86));
    EXPECT_FALSE(components->query.Active());
}

struct GenderCase {
    const char* what;
    QString text;
    const char* prefix;
};
void PrintTo(const GenderCase& gender, std::ostream* out) {
    *out << gender.what;
}

class GenderText : public Submit, public ::testing::WithParamInterface<GenderCase> {};

TEST_P(GenderText, OnlyExactlyFemaleReadsTheFemaleTable) {
    auto female = nameTable("enamef", 10);
    for (auto& r : female.rows)
        r[0] = "F" + std::get<std::string>(r[0]);
    open({nameTable("enamem", 10), female});
    submit(GetParam().text);
    EXPECT_EQ(lines.lines.first(), QString::fromUtf8(GetParam().prefix) + row("Name", 0));
}

INSTANTIATE_TEST_SUITE_P(Texts, GenderText,
                         ::testing::Values(GenderCase{"female", QStringLiteral("女"), "F"},
                                           GenderCase{"male", QStringLiteral("男"), ""},
                                           GenderCase{"empty", QString(), ""},
                                           GenderCase{"blank_before", QStringLiteral(" 女"), ""},
                                           GenderCase{"blank_after", QStringLiteral("女 "), ""},
                                           GenderCase{"doubled", QStringLiteral("女女"), ""},
                                           GenderCase{"other", QStringLiteral("Female"), ""}),
                         [](const auto& testParam) { return std::string(testParam.param.what); });

TEST_F(Submit, GenderChangesTheTableNotTheDraws) {
    auto female = nameTable("enamef", 1000);
    for (auto& r : female.rows)
        r[0] = "F" + std::get<std::string>(r[0]);
    open({nameTable("enamem", 1000), female});
    submit(QStringLiteral("男"));
    submit(QStringLiteral("女"));
    EXPECT_EQ(lines.lines[0], "F" + row("Name", 8));
    EXPECT_EQ(lines.lines[3], "F" + row("Name", 55));
    EXPECT_EQ(lines.lines[6], "F" + row("Name", 62));
}

TEST_F(Submit, FailedOpenConsumesNoDrawAndTheNextSubmitWorks) {
    components = std::make_unique<Components>(ename::data_access::nameDatabaseDescription(
        program.programFile(), ProgramFolder::kPassword));
    EXPECT_FALSE(failingSubmit().isEmpty()); // no database yet
    EXPECT_TRUE(lines.lines.isEmpty());
    EXPECT_EQ(random.state(), 0u);
    EXPECT_FALSE(components->query.Active());
    EXPECT_FALSE(components->connection.Connected());

    program.writeDatabase({nameTable("enamem", 1000)});
    submit();
    EXPECT_EQ(lines.lines, linesOfRows({0, 3, 89, 109, 136, 203, 234, 250, 287, 329}));
}

TEST_F(Submit, MissingFemaleTableLeavesTheConnectionOpenForMale) {
    open({nameTable("enamem", 10)});
    submit();
    EXPECT_EQ(failingSubmit(QStringLiteral("女")),
              QStringLiteral("数据库引擎找不到输入表或查询“enamef”。请确认它存在且名称拼写正确"));
    EXPECT_TRUE(lines.lines.isEmpty());
    EXPECT_TRUE(components->connection.Connected());
    EXPECT_FALSE(components->query.Active());
    submit();
    EXPECT_EQ(lines.lines.size(), 30);
}

} // namespace
