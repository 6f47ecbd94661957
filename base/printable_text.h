#pragma once

// The one-line form in which messages and listings show a name, a path or any other input, so
// that no input can break a message's line or hide in it.

#include <string>
#include <string_view>

namespace base {

// The text on one line: a line break, carriage return and tab as \n, \r and \t, another
// control character or a byte that is not UTF-8 as \xNN, a backslash as \\.
std::string printableName(std::string_view name);

} // namespace base
