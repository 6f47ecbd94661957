#pragma once

// Where enamedb takes the database password from: a file, standard input, or the build's own
// setting. Never from the command line, where other users of the machine could read it.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace enamedb {

// No message names the password file: what was given as its path may be the password itself.
class PasswordSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More than any password line needs; a bound, so that /dev/zero on standard input ends.
inline constexpr std::size_t kMaxPasswordFileBytes = 4096;

// passwordFile: a path to a regular file, "-" for standard input, or nullopt for the build's
// setting. The password is the first line, read up to its line break and no further, without a
// leading UTF-8 byte order mark and without the line break (LF or CR LF); it may be empty, which
// opens a database without a password. Throws PasswordSourceError for a file that is not a
// regular file or cannot be opened or read or a first line of more than kMaxPasswordFileBytes,
// and jet::PasswordError for a password the password rule refuses.
std::string readPassword(const std::optional<std::string>& passwordFile);

} // namespace enamedb
