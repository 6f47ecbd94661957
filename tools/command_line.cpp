#include "tools/command_line.h"

#include "base/quoted_input.h"

namespace enamedb {

std::optional<std::string> CommandLine::option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::set<std::string>& allowed) {
    CommandLine result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !argument.starts_with("--")) {
            result.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument.substr(2);
        std::optional<std::string> value;
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (!allowed.contains(name))
            throw UsageError("unknown option " + base::shownInput("--" + name, base::kQuotedChars));
        if (!value) {
            if (i + 1 == arguments.size())
                throw UsageError("option --" + name + " needs a value");
            value = arguments[++i];
        }
        if (!result.options.emplace(name, *value).second)
            throw UsageError("option --" + name + " given twice");
    }
    return result;
}

} // namespace enamedb
