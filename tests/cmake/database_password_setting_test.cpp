// The configure step takes every password the format's password rule takes: it counts nothing
// itself, and refuses only what the generated source could not hold as written.

#include "jet/password_rule.h"
#include "tests/support/repeated_text.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <gtest/gtest.h>
#include <string>

using ename::test::repeat;
using ename::test::runProcess;
using ename::test::TempDir;
using ename::test::writeText;

namespace {

struct Setting {
    const char* what;
    std::string password;
    bool configures;
};
void PrintTo(const Setting& s, std::ostream* out) {
    *out << s.what;
}

class DatabasePasswordSetting : public ::testing::TestWithParam<Setting> {};

} // namespace

// The setting's file runs in script mode with the value read from a file, as a cache script
// would give it: never on a command line.
TEST_P(DatabasePasswordSetting, ConfiguresWhatThePasswordRuleTakes) {
    const auto& c = GetParam();
    if (c.configures) {
        ASSERT_NO_THROW(jet::checkedPassword(c.password)) << "the table holds only valid ones";
    }
    TempDir dir;
    writeText(dir / "value", c.password);
    writeText(dir / "setting.cmake", "file(READ \"${CMAKE_CURRENT_LIST_DIR}/value\" value)\n"
                                     "set(ENAME_DATABASE_PASSWORD \"${value}\" CACHE STRING \"\")\n"
                                     "include(\"" ENAME_PASSWORD_SETTING_FILE "\")\n");
    const auto r = runProcess({ENAME_CMAKE_COMMAND, "-P", (dir / "setting.cmake").string()});
    EXPECT_EQ(r.exitCode == 0, c.configures) << r.err;
    EXPECT_EQ(r.out.find(c.password), std::string::npos);
    EXPECT_EQ(r.err.find(c.password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabasePasswordSetting,
                         ::testing::Values(Setting{"usual_form", "123456abcdefg", true},
                                           Setting{"one_character", "p", true},
                                           Setting{"20_ascii", std::string(20, 'p'), true},
                                           // 21 bytes and 60 bytes: characters count, not bytes.
                                           Setting{"7_han", repeat("密", 7), true},
                                           Setting{"20_han", repeat("密", 20), true},
                                           Setting{"mixed", "密码pw密码12", true},
                                           Setting{"quote", "pw\"1", false},
                                           Setting{"backslash", "pw\\1", false},
                                           Setting{"tab", "pw\t1", false}),
                         [](const auto& testParam) { return std::string(testParam.param.what); });
