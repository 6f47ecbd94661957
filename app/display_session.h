#pragma once

// What the platform asks of the environment before Qt opens a window. On Debian a graphical
// session must be named (DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, or a platform the user chose),
// and one that was named but cannot be reached ends the program with its own message
// (session_failure.h); Windows always has its desktop, so neither check is made there.

#include "app/platform_choice.h"

namespace ename::app {

// Whether there is a session to open the window on, as far as the environment tells.
bool sessionAvailable(const PlatformEnvironment& environment);

// Whether Qt's failure to reach the session is to be told as the missing session.
bool watchSessionFailure(const PlatformEnvironment& environment);

} // namespace ename::app
