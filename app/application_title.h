#pragma once

#include <QString>

namespace ename::app {

// The name the desktop and the error box show for the program: its file's name without the
// folder and without everything from the first full stop on, every character after the first
// in lower case ("NAMEPICK.EXE" gives "Namepick", "My.Names.exe" gives "My").
QString applicationTitle(const QString& programFile);

} // namespace ename::app
