#pragma once

#include <map>
#include <string>
#include <vector>

namespace ename::test {

struct ProcessResult {
    int exitCode = -1; // -1 when killed by a signal
    std::string out;
    std::string err;
};

// Runs a program (found on PATH when it has no '/') with input on its standard input and
// extra environment variables, and waits for it.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::map<std::string, std::string>& environment = {});

} // namespace ename::test
