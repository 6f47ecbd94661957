#pragma once

namespace ename::app {

// The whole run of the program: the application object, the main window, the event loop and
// the exit clean-up. Returns the exit code: 0 after the window was closed, 1 when there is no
// graphical session to show it in or the window could not be made.
int runProgram(int argc, char** argv);

} // namespace ename::app
