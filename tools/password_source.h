#pragma once

// Where enamedb takes the database password from: a file, standard input, or the build's own
// setting. Never from the command line, where other users of the machine could read it.

#include <optional>
#include <stdexcept>
#include <string>

namespace enamedb {

class PasswordSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// passwordFile: a path, "-" for standard input, or nullopt for the build's setting. The file's
// first line is the password, without its line break.
std::string readPassword(const std::optional<std::string>& passwordFile);

} // namespace enamedb
