#pragma once

// enamedb's arguments: a subcommand, then positional arguments and options in any order.
// Every option takes a value, as "--name VALUE" or "--name=VALUE".

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace enamedb {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // without the leading "--"

    std::optional<std::string> option(const std::string& name) const;
};

// Throws UsageError for an option not in allowed, one given twice, or one without a value.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::set<std::string>& allowed);

} // namespace enamedb
