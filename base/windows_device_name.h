#pragma once

// Whether a path names one of Windows' devices rather than a file: a last name that Windows
// takes for a device in every folder (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 and their
// superscript forms, CONIN$, CONOUT$, in any letter case, whatever follows a dot or trailing
// blanks: "nul.dat" and "Con " are the devices too), or a path in the device namespace ("\\.\",
// or "\\?\" before anything but a drive or a share). A file that replaces an output must never be
// renamed onto one. Plain text rules, so they are checked on every platform.

#include <string_view>

namespace base {

// path: UTF-8, with either slash.
bool namesWindowsDevice(std::string_view path);

} // namespace base
