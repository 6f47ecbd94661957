#pragma once

// What the platform asks of the environment before Qt opens a window. On Debian a graphical
// session must be named (DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, or a platform the user chose),
// and one that was named but cannot be reached ends the program with its own message
// (session_failure.h), and the program picks X11 where an X server is named (platform_choice.h);
// Windows always has its desktop and one platform, so none of this is done there (Wine sets
// DISPLAY, which must not make the program ask for X11).

#include "app/platform_choice.h"

namespace ename::app {

// Whether there is a session to open the window on, as far as the environment tells.
bool sessionAvailable(const PlatformEnvironment& environment);

// Whether Qt's failure to reach the session is to be told as the missing session.
bool watchSessionFailure(const PlatformEnvironment& environment);

// Whether the program chooses Qt's platform itself (PlatformChoice).
bool choosesPlatform();

} // namespace ename::app
