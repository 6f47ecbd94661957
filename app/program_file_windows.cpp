#include "app/program_file.h"

#include <QDir>
#include <vector>
#include <windows.h>

// The program's file as the system loaded it (GetModuleFileNameW), a wide-character path that
// holds any character a Windows path may. filePathFromLink, POSIX's reading of /proc/self/exe,
// has no counterpart here.

namespace ename::app {

namespace {

// The longest path Windows names (32767 characters and the terminating zero).
constexpr std::size_t kLongestPath = 32768;

std::optional<QString> moduleFileName() {
    // GetModuleFileNameW cuts to the buffer and says so only by filling it: try larger ones.
    for (std::size_t size = MAX_PATH; size <= kLongestPath; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::nullopt;
        if (length < buffer.size())
            return QDir::fromNativeSeparators(
                QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length)));
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> programFilePath() {
    return moduleFileName();
}

QString programFileName() {
    const auto path = moduleFileName();
    if (!path)
        return QStringLiteral("ename.exe");
    return path->mid(path->lastIndexOf(u'/') + 1);
}

} // namespace ename::app
