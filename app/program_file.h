#pragma once

// Where the program's own file is, as the system knows it: never from the working folder or
// from how the program was started, so that the program reads the database beside its own file
// or none.

#include <QString>
#include <optional>

namespace ename::app {

// The full path of the program's own file; nullopt when the system gives none (a path longer
// than it can report) or one that is no UTF-8 text and so cannot be named again exactly.
std::optional<QString> programFilePath();

// The same, read from the symbolic link at link.
std::optional<QString> filePathFromLink(const char* link);

// The name of the program's own file, for showing: found even where its folder cannot be
// named, with any byte that is no UTF-8 text shown as a replacement character.
QString programFileName();

} // namespace ename::app
