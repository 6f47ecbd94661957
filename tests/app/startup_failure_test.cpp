// The start-up failure path, run as a separate process: with the data-access library unable
// to load, no window is made, the "Application Error" box names the exception, and the
// program ends with exit code 1.

#include "tests/support/run_process.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

TEST(StartupFailure, ShowsApplicationErrorAndEndsWithOne) {
    const auto result = ename::test::runProcess(
        {ENAME_STARTUP_PROBE}, {},
        {{"LD_LIBRARY_PATH", ENAME_UNLOADABLE_MDB_DIR}, {"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::regex expected(
        "caption: Application Error\n"
        "icon: 3\n"       // QMessageBox::Critical
        "buttons: 1024\n" // QMessageBox::Ok only
        "modality: 2\n"   // Qt::ApplicationModal
        "text: Exception EOleException in module app_startup_probe at [0-9A-F]{8}\\.\r\n"
        "Error creating object\\.  Please verify that the name database library "
        "\\(libmdb\\.so\\.3\\) has been properly installed\\.\r\n");
    EXPECT_TRUE(std::regex_match(result.out, expected)) << result.out;
}

TEST(StartupFailure, StartsNormallyWithTheLibraryInPlace) {
    // Without the broken library the same probe shows no box and stays in its event loop
    // with the window up until the timeout ends it.
    const auto result =
        ename::test::runProcess({"timeout", "--signal=TERM", "3", ENAME_STARTUP_PROBE}, {},
                                {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitCode, 124); // still running when the timeout ended it
}

} // namespace
