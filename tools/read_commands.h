#pragma once

#include "tools/command_line.h"

#include <iosfwd>

namespace enamedb {

class StandardOutput;

// enamedb tables FILE: the user tables, one per line, whatever a name holds: control characters
// and backslashes escaped as printableName does.
int runTables(const CommandLine& commandLine, std::ostream& out);

// enamedb dump FILE TABLE: the table as TSV, in the reader's order and the picker's text form.
int runDump(const CommandLine& commandLine, StandardOutput& out);

// enamedb pick FILE [--gender TEXT] [--submits N]: the lines N submits after a start show.
int runPick(const CommandLine& commandLine, std::ostream& out);

} // namespace enamedb
