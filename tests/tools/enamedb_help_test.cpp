// enamedb's help in the user's language: Chinese under a zh_* locale, English otherwise, with
// the same commands and options either way.

#include "tests/support/case_name.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace ename::test {
namespace {

using Environment = std::map<std::string, std::string>;

// The locale variables as the case gives them; every other one empty, which means unset.
Environment locale(Environment given) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        given.try_emplace(variable, "");
    return given;
}

struct HelpCase {
    const char* what;
    Environment environment;
    bool chinese;
};
void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.what;
}

class EnamedbHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(EnamedbHelp, FollowsTheLocaleOfMessages) {
    const HelpCase& c = GetParam();
    const auto help = runProcess({enamedbPath(), "--help"}, {}, locale(c.environment));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(c.chinese ? "用法：" : "usage:", 0), 0u) << help.out;
    // A usage error shows the same help, on standard error.
    const auto wrong = runProcess({enamedbPath(), "pick"}, {}, locale(c.environment));
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find(help.out), std::string::npos) << wrong.err;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, EnamedbHelp,
    ::testing::Values(
        HelpCase{"no locale at all", {}, false},
        HelpCase{"LANG zh_CN", {{"LANG", "zh_CN.UTF-8"}}, true},
        HelpCase{"LANG zh_TW", {{"LANG", "zh_TW.UTF-8"}}, true},
        HelpCase{"LANG bare zh", {{"LANG", "zh"}}, true},
        HelpCase{"LANG en_US", {{"LANG", "en_US.UTF-8"}}, false},
        HelpCase{"LANG C", {{"LANG", "C.UTF-8"}}, false},
        HelpCase{"LC_MESSAGES before LANG",
                 {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}},
                 true},
        HelpCase{"LC_ALL before both", {{"LC_ALL", "C"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, false}),
    ename::test::CaseNamedByWhat());

// The words a help text gives literally: subcommands, options, column types and exit codes.
std::multiset<std::string> literals(const std::string& help) {
    static const std::regex literal(
        R"(enamedb [a-z]+|--[a-z-]+|:[a-z]+(\(N\))?|\b(M|F|text|tsv|NULL|UTF-8)\b|男|女|\b\d+\b( %)?)");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), literal);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(EnamedbHelpTexts, NameTheSameCommandsOptionsAndCodes) {
    const auto english = runProcess({enamedbPath(), "--help"}, {}, locale({{"LANG", "C"}}));
    const auto chinese =
        runProcess({enamedbPath(), "--help"}, {}, locale({{"LANG", "zh_CN.UTF-8"}}));
    ASSERT_NE(english.out, chinese.out);
    EXPECT_EQ(literals(chinese.out), literals(english.out));
}

} // namespace
} // namespace ename::test
