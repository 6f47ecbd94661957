#include "base/windows_device_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace base {

namespace {

bool isSlash(char c) {
    return c == '\\' || c == '/';
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// "\\.\anything", or "\\?\" before anything but "X:" or "UNC\".
bool inDeviceNamespace(std::string_view path) {
    if (path.size() < 4 || !isSlash(path[0]) || !isSlash(path[1]) || !isSlash(path[3]))
        return false;
    if (path[2] == '.')
        return true;
    if (path[2] != '?')
        return false;
    const std::string_view rest = path.substr(4);
    const bool drive =
        rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
    const bool share = rest.size() >= 4 && upper(rest.substr(0, 3)) == "UNC" && isSlash(rest[3]);
    return !drive && !share;
}

bool isDeviceName(std::string_view name) {
    // What comes before the first dot, trailing blanks and dots dropped, as Windows reads it.
    name = name.substr(0, std::min(name.find('.'), name.size()));
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.remove_suffix(1);
    const std::string stem = upper(name);
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end())
        return true;
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0))
        return false;
    const std::string_view number = std::string_view(stem).substr(3);
    return (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]))) ||
           number == "\u00B9" || number == "\u00B2" || number == "\u00B3";
}

} // namespace

bool namesWindowsDevice(std::string_view path) {
    if (inDeviceNamespace(path))
        return true;
    const auto last =
        std::find_if(path.rbegin(), path.rend(), [](char c) { return isSlash(c) || c == ':'; });
    return isDeviceName(path.substr(static_cast<std::size_t>(path.rend() - last)));
}

} // namespace base
