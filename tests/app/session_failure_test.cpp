// The real program started where no window system can be had: it says so in one line on
// standard error, naming DISPLAY and WAYLAND_DISPLAY, and ends with exit code 1 instead of
// Qt's abort; a platform the user chose (the tests' offscreen one) still starts.

#include "app/session_failure.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// env(1) with the window-system variables unset, then the settings, then the program.
std::vector<std::string> command(const std::vector<std::string>& settings,
                                 const std::vector<std::string>& program) {
    std::vector<std::string> argv = {"env",
                                     "-u",
                                     "DISPLAY",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "-u",
                                     "WAYLAND_SOCKET",
                                     "-u",
                                     "QT_QPA_PLATFORM"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

std::string lineFor(const char* display, const char* waylandDisplay) {
    return ename::app::sessionFailureLine(QStringLiteral("ename"), display, waylandDisplay)
               .toStdString() +
           "\n";
}

// A display number no X server here listens on.
std::string absentDisplay() {
    for (int number = 7391;; ++number) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            return ":" + std::to_string(number);
    }
}

TEST(SessionFailure, SaysWhichVariablesAreUnsetAndEndsWithOne) {
    struct Case {
        const char* what;
        std::vector<std::string> settings;
    };
    const Case cases[] = {
        {"all unset", {}},
        {"all set empty", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}},
        {"a session type without its display", {"XDG_SESSION_TYPE=wayland"}},
    };
    for (const auto& c : cases) {
        const auto result = ename::test::runProcess(command(c.settings, {ENAME_PROGRAM}));
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << result.err;
        EXPECT_EQ(result.err, lineFor("", "")) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
    }
}

TEST(SessionFailure, SaysWhichSessionCannotBeReachedAndEndsWithOne) {
    // No compositor either: an empty runtime folder has no wayland-0 for Qt's second choice.
    const ename::test::TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    const std::string display = absentDisplay();
    struct Case {
        const char* what;
        std::string display;
        std::string waylandDisplay;
    };
    const Case cases[] = {
        {"an X server gone", display, ""},
        {"a compositor gone", "", "wayland-gone"},
        {"both gone", display, "wayland-gone"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> settings = {"XDG_RUNTIME_DIR=" + runtime.path().string()};
        if (!c.display.empty())
            settings.push_back("DISPLAY=" + c.display);
        if (!c.waylandDisplay.empty())
            settings.push_back("WAYLAND_DISPLAY=" + c.waylandDisplay);
        const auto result = ename::test::runProcess(command(settings, {ENAME_PROGRAM}));
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << result.err;
        // Qt's own lines on what it could not reach come first; the last line is the program's.
        // Nothing blames the installation (a plugin that did not load, a library to install).
        EXPECT_EQ(result.err.find("plugin"), std::string::npos) << c.what << "\n" << result.err;
        const std::string expected = lineFor(c.display.c_str(), c.waylandDisplay.c_str());
        ASSERT_GE(result.err.size(), expected.size()) << c.what << "\n" << result.err;
        EXPECT_EQ(result.err.substr(result.err.size() - expected.size()), expected)
            << c.what << "\n"
            << result.err;
    }
}

TEST(SessionFailure, StartsOnAPlatformTheUserChoseWithoutADisplay) {
    const std::vector<std::string> timeout = {"timeout", "--signal=TERM", "3"};
    for (const auto& chosen :
         {std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"}, std::vector<std::string>{}}) {
        std::vector<std::string> program = timeout;
        program.push_back(ENAME_PROGRAM);
        if (chosen.empty()) {
            program.push_back("-platform");
            program.push_back("offscreen");
        }
        const auto result = ename::test::runProcess(command(chosen, program));
        EXPECT_EQ(result.exitCode, 124) << result.err; // still running when the timeout ended it
    }
}

} // namespace
