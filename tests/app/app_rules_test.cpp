// The application layer's rules that need no window: the application title, the texts of the
// two error boxes, what the handler boundary reads from an exception, the maker's address, the
// window-system platform the program asks for.

#include "app/application_title.h"
#include "app/error_box.h"
#include "app/error_text.h"
#include "app/handler_boundary.h"
#include "app/maker_web_page.h"
#include "app/platform_choice.h"
#include "app/program_file.h"
#include "data_access/exceptions.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}
const auto kNamedByInput = [](const testing::TestParamInfo<TextCase>& shown) {
    return ename::test::caseName(shown.param.input);
};

class ApplicationTitleTest : public testing::TestWithParam<TextCase> {};

TEST_P(ApplicationTitleTest, ComesFromTheProgramFileName) {
    EXPECT_EQ(ename::app::applicationTitle(QString::fromUtf8(GetParam().input)).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFiles, ApplicationTitleTest,
    // The first character is left as it is: the program file ename gives the title ename.
    testing::Values(TextCase{"/usr/local/bin/ename", "ename"}, TextCase{"/bin/ENAME", "Ename"},
                    TextCase{"/mnt/c/Tools/NAMEPICK.EXE", "Namepick"},
                    TextCase{"My.Names.exe", "My"},
                    // A full stop in a folder's name is no part of the file name.
                    TextCase{"/opt/ename.d/ename", "ename"},
                    // Only the characters after the first change.
                    TextCase{"/bin/eNAME", "ename"}, TextCase{"/bin/ÉCOLE.exe", "École"},
                    TextCase{"/bin/名字WORK", "名字work"},
                    // The first character is kept whole even outside the BMP.
                    TextCase{"/bin/\U0001D400BC", "\U0001D400bc"},
                    TextCase{"/home/user/.hidden", ""}, TextCase{"", ""}),
    kNamedByInput);

class ErrorBoxTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AppendsAFullStopAfterCharactersAboveIt) {
    EXPECT_EQ(ename::app::errorBoxText(QString::fromUtf8(GetParam().input)).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(TextCase{"ADOQuery1: Field 'mean' not found",
                             "ADOQuery1: Field 'mean' not found."},
                    TextCase{"Which file?", "Which file?."}, TextCase{"Stop!", "Stop!"},
                    TextCase{"Done.", "Done."}, TextCase{"one, two,", "one, two,"},
                    TextCase{"dash-", "dash-"}, TextCase{"(note)", "(note)"},
                    TextCase{"trailing blank ", "trailing blank "}, TextCase{"line\n", "line\n"},
                    TextCase{"slash/", "slash/."}, TextCase{"code 42", "code 42."},
                    TextCase{"label:", "label:."}, TextCase{"找不到文件", "找不到文件."},
                    TextCase{"完了。", "完了。."}, TextCase{"\U0001F600", "\U0001F600."},
                    TextCase{"", ""}),
    kNamedByInput);

struct StartupCase {
    const char* message;
    const char* expectedSecondLine;
};
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

class StartupFailureTextTest : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupFailureTextTest, NamesClassModuleOffsetAndMessage) {
    const QString text =
        ename::app::startupFailureText(QStringLiteral("EOleException"), QStringLiteral("ename"),
                                       0x1a2b3c, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(text.toStdString(), std::string("Exception EOleException in module ename at "
                                              "001A2B3C.\r\n") +
                                      GetParam().expectedSecondLine + "\r\n");
}

// Its full-stop rule differs from the error box's: only a full stop itself needs none.
INSTANTIATE_TEST_SUITE_P(
    Messages, StartupFailureTextTest,
    testing::Values(StartupCase{"Error creating object", "Error creating object."},
                    StartupCase{"Already ends.", "Already ends."}, StartupCase{"Stop!", "Stop!."},
                    StartupCase{"blank ", "blank ."}, StartupCase{"", ""}),
    [](const testing::TestParamInfo<StartupCase>& shown) {
        return ename::test::caseName(shown.param.message);
    });

TEST(StartupFailureText, KeepsPercentSignsAndPlaceholdersOfTheMessage) {
    const QString text = ename::app::startupFailureText(
        QStringLiteral("E%1"), QStringLiteral("m%2"), 0, QStringLiteral("100% %3"));
    EXPECT_EQ(text.toStdString(), "Exception E%1 in module m%2 at 00000000.\r\n100% %3.\r\n");
}

// What the boundary reads from an exception, and the class name the start-up box shows.
template <class Thrown>
std::pair<std::string, std::string> messageAndClassOf(const Thrown& thrown) {
    try {
        throw thrown;
    } catch (...) {
        return {ename::app::exceptionMessage(std::current_exception()).toStdString(),
                ename::app::currentExceptionClassName().toStdString()};
    }
}

TEST(HandlerBoundary, ReadsMessageAndClassOfEveryKindOfException) {
    using Result = std::pair<std::string, std::string>;
    EXPECT_EQ(messageAndClassOf(ename::data_access::EOleException(QStringLiteral("No such file"), 1,
                                                                  QStringLiteral("src"))),
              (Result{"No such file", "EOleException"}));
    EXPECT_EQ(messageAndClassOf(ename::data_access::EDatabaseError::fieldNotFound(
                  QStringLiteral("ADOQuery1"), QStringLiteral("mean"))),
              (Result{"ADOQuery1: Field 'mean' not found", "EDatabaseError"}));
    EXPECT_EQ(messageAndClassOf(ename::data_access::Exception(QStringLiteral("中文消息"))),
              (Result{"中文消息", "Exception"}));
    EXPECT_EQ(messageAndClassOf(std::runtime_error("disk full")),
              (Result{"disk full", "runtime_error"}));
    EXPECT_EQ(messageAndClassOf(std::bad_alloc()), (Result{"内存不足", "bad_alloc"}));
    EXPECT_EQ(messageAndClassOf(42), (Result{"Unknown exception", "int"}));
}

TEST(HandlerBoundary, CatchesEverythingAHandlerThrowsAndRunsHandlersThatDoNot) {
    int ran = 0;
    ename::app::runHandler([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // Without a QApplication the error box cannot be shown; the boundary still must not let
    // anything out (it is noexcept: a leak would end the test run).
    ename::app::ErrorBox::setPresenter([&](const ename::app::MessageBoxRequest&) { ++ran; });
    ename::app::runHandler([] { throw 7; });
    ename::app::runHandler([] { throw std::logic_error("x"); });
    ename::app::ErrorBox::setPresenter({});
    EXPECT_EQ(ran, 3);
}

TEST(MakerWebPage, IsTheFixedPageOnTheConfiguredHost) {
    const QUrl page = ename::app::makerWebPage();
    EXPECT_TRUE(page.isValid());
    EXPECT_EQ(page.toString(QUrl::FullyEncoded).toStdString(), ENAME_TEST_MAKER_PAGE);
    EXPECT_EQ(page.scheme().toStdString(), "http");
    EXPECT_EQ(page.path().toStdString(), "/vortel/ename.php");
    EXPECT_EQ(page.port(), -1);
    EXPECT_FALSE(page.hasQuery());
    EXPECT_FALSE(page.hasFragment());
    EXPECT_TRUE(page.userInfo().isEmpty());
}

TEST(PlatformChoice, PrefersX11WhereAnXServerIsNamedAndLeavesTheUsersChoice) {
    struct Case {
        const char* what;
        const char* userPlatform;
        const char* display;
        const char* expected;
    };
    const Case cases[] = {
        {"an X11 or Xwayland session", "", ":0", "xcb;wayland"},
        {"a remote X server", "", "localhost:10.0", "xcb;wayland"},
        {"Wayland without Xwayland", "", "", ""},
        {"the user's Wayland", "wayland", ":0", ""},
        {"the user's X11", "xcb", "", ""},
        {"the user's list", "wayland;xcb", ":1", ""},
        {"the offscreen platform", "offscreen", ":0", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ename::app::preferredPlatforms(c.userPlatform, c.display).toStdString(),
                  c.expected)
            << c.what;
    }
}

TEST(PlatformChoice, AsksQtOnlyWhileTheApplicationIsMadeAndGivesTheEnvironmentBack) {
    struct Case {
        const char* what;
        std::optional<const char*> userPlatform; // nullopt: not set at all
        const char* display;
        std::optional<const char*> whileMade;
    };
    const Case cases[] = {
        {"not set", std::nullopt, ":0", "xcb;wayland"},
        {"set empty", "", ":0", "xcb;wayland"},
        {"the user's", "wayland", ":0", "wayland"},
        {"no X server", std::nullopt, "", std::nullopt},
    };
    const auto platform = []() -> std::optional<std::string> {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            return std::nullopt;
        return qgetenv("QT_QPA_PLATFORM").toStdString();
    };
    const auto text = [](std::optional<const char*> value) -> std::optional<std::string> {
        if (!value)
            return std::nullopt;
        return std::string(*value);
    };
    for (const auto& c : cases) {
        if (c.userPlatform)
            qputenv("QT_QPA_PLATFORM", *c.userPlatform);
        else
            qunsetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", c.display);
        {
            ename::app::PlatformChoice choice;
            EXPECT_EQ(platform(), text(c.whileMade)) << c.what;
            choice.release();
            EXPECT_EQ(platform(), text(c.userPlatform)) << c.what << ", released";
        }
        EXPECT_EQ(platform(), text(c.userPlatform)) << c.what << ", after the end";
        {
            // Given back also when the application object could not be made.
            ename::app::PlatformChoice choice;
        }
        EXPECT_EQ(platform(), text(c.userPlatform)) << c.what << ", never released";
    }
}

} // namespace

TEST(ProgramFile, IsTheLinkedPathExactlyOrNone) {
    // A path that is no UTF-8 text could only be named again approximately, and a
    // near-miss name could be another folder's.
    ename::test::TempDir dir;
    struct Case {
        const char* what;
        std::string target; // empty: no link at all
        std::optional<std::string> path;
    };
    const std::string deep = "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    std::string longest;
    while (longest.size() < 4000)
        longest += "/" + std::string(99, 'f');
    const Case cases[] = {
        {"plain", "/opt/ename/ename", "/opt/ename/ename"},
        {"Chinese folder", "/home/用户/起英文名/ename", "/home/用户/起英文名/ename"},
        {"blanks, quotes and ;", "/tmp/a b;'c\"/ename", "/tmp/a b;'c\"/ename"},
        {"longer than the first buffer", deep, deep},
        {"near the longest link", longest, longest},
        {"GBK folder", "/home/\xc3\xfb\xd7\xd6/ename", std::nullopt},
        {"a cut UTF-8 sequence", "/home/\xe8\xb5/ename", std::nullopt},
        {"no link", "", std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto link = dir / ("link" + std::to_string(n++));
        if (!c.target.empty())
            std::filesystem::create_symlink(c.target, link);
        const auto path = ename::app::filePathFromLink(link.c_str());
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.what;
        if (path) {
            EXPECT_EQ(path->toStdString(), *c.path) << c.what;
        }
    }
}

TEST(ProgramFile, IsThisProgramsOwnFile) {
    const auto path = ename::app::programFilePath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::equivalent(path->toStdString(), "/proc/self/exe"));
}
