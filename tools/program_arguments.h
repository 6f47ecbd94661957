#pragma once

// The arguments the tool was started with, after its own name, as UTF-8 text: on POSIX the bytes
// of argv as they are; on Windows read from the wide-character command line (main's argv there is
// in the ANSI code page, which cannot hold "女" or a Chinese path on most systems).

#include <string>
#include <vector>

namespace enamedb {

std::vector<std::string> programArguments(int argc, char** argv);

} // namespace enamedb
