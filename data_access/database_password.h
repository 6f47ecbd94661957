#pragma once

// The password of the name database, a setting of the build. Hand it only to the database
// layer; never show, log or write it.

#include <string_view>

namespace ename::data_access {

std::string_view buildDatabasePassword();

} // namespace ename::data_access
