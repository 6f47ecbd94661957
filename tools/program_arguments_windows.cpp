#include "tools/program_arguments.h"

#include <memory>
#include <new>
#include <stdexcept>
// shellapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace enamedb {

namespace {

struct LocalFreed {
    void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

std::string utf8Of(const wchar_t* argument) {
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, nullptr, 0,
                                           nullptr, nullptr);
    // An argument that is no UTF-16 text (a lone surrogate) is no text the tool can name again.
    if (size <= 0)
        throw std::runtime_error("an argument is not Unicode text");
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, utf8.data(), size, nullptr,
                          nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

} // namespace

std::vector<std::string> programArguments(int, char**) {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreed> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!arguments)
        throw std::bad_alloc();
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i)
        utf8.push_back(utf8Of(arguments.get()[i]));
    return utf8;
}

} // namespace enamedb
