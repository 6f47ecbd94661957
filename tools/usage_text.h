#pragma once

// enamedb's help, in the language of the user's locale: Chinese under a zh_* locale, English
// otherwise.

#include <string>

namespace enamedb {

// The locale that messages follow, by the POSIX order: LC_ALL, then LC_MESSAGES, then LANG.
std::string messagesLocale();

// The help for that locale.
std::string usageText(const std::string& locale = messagesLocale());

} // namespace enamedb
