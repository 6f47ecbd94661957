#pragma once

#include "tools/command_line.h"

#include <iosfwd>

namespace enamedb {

inline constexpr int kCheckUsable = 0;
inline constexpr int kCheckWouldFail = 1;
inline constexpr int kCheckWastesRows = 3;

// enamedb check [--format text|tsv] FILE: whether the program can use the database, table by
// table; returns kCheckUsable, kCheckWouldFail or kCheckWastesRows.
int runCheck(const CommandLine& commandLine, std::ostream& out);

} // namespace enamedb
