// The names Windows takes for its devices in every folder, and its device namespace, which a
// replacing file on Windows refuses: the rules are plain text, checked here on every platform.

#include "base/windows_device_name.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string path;
    bool device;
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.what;
}

class WindowsDeviceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsDeviceName, IsToldFromAFile) {
    EXPECT_EQ(base::namesWindowsDevice(GetParam().path), GetParam().device) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsDeviceName,
    ::testing::Values(
        NameCase{"nul", "NUL", true}, NameCase{"lower_case", "con", true},
        NameCase{"in_a_folder", "C:\\Users\\起英文名\\aux", true},
        NameCase{"forward_slash", "C:/data/prn", true},
        NameCase{"with_an_extension", "C:\\data\\nul.dat", true},
        NameCase{"trailing_blank", "C:\\data\\Com1 .txt", true},
        NameCase{"after_a_drive", "c:lpt9", true}, NameCase{"port_zero", "COM0", true},
        NameCase{"superscript_port", "COM\u00B9", true}, NameCase{"console_input", "CONIN$", true},
        NameCase{"device_namespace", "\\\\.\\C:", true},
        NameCase{"long_device_namespace", "\\\\?\\GLOBALROOT\\Device\\Null", true},
        NameCase{"long_drive_path", "\\\\?\\C:\\data\\ename.dat", false},
        NameCase{"long_share_path", "\\\\?\\UNC\\server\\share\\ename.dat", false},
        NameCase{"share_path", "\\\\server\\share\\ename.dat", false},
        NameCase{"longer_name", "C:\\data\\console", false}, NameCase{"port_ten", "COM10", false},
        NameCase{"name_then_device", "nul\\ename.dat", false},
        NameCase{"plain_file", "config\\ename.dat", false},
        NameCase{"chinese_name", "起英文名.dat", false},
        NameCase{"folder_path", "C:\\data\\", false}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

} // namespace
