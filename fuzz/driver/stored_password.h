#pragma once

// The database password a file holds, so that a driver gets past the password check to the
// reader with any file.

#include <QString>
#include <string>

namespace ename::fuzz {

// Empty when the file holds none or cannot be read.
std::string storedPassword(const QString& databaseFile);

} // namespace ename::fuzz
