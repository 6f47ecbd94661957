#pragma once

#include "tools/command_line.h"

namespace enamedb {

// enamedb build [--password-file FILE] OUT.dat TABLE=FILE.tsv [TABLE=FILE.tsv ...]
int runBuild(const CommandLine& commandLine);

} // namespace enamedb
