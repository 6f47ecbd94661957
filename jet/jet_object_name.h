#pragma once

// What a table or column name may hold, so that every reader gives it back as written.

#include <string>
#include <string_view>

namespace jet {

// Throw JetNameError for a name that is empty, not UTF-8, longer than the format allows, holds a
// control character (U+0000 to U+001F, U+007F), a character beyond U+FFFF (which libmdb cannot
// give back), text that no stored form gives back (see unstorableCharacter) or, for a table,
// a "]".
void checkTableName(const std::string& name);
void checkColumnName(const std::string& tableName, const std::string& name);

} // namespace jet
