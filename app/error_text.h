#pragma once

// The texts of the two message boxes in which failures end.

#include <QString>
#include <cstdint>

namespace ename::app {

// The error box's text: the message, with "." appended when its last character lies above
// the full stop (U+002E), so that "?" or a Chinese character gets one and ".", "!", ",", ")"
// or a blank does not.
QString errorBoxText(const QString& message);

// The start-up failure box's text:
// "Exception <class> in module <file> at <offset>.\r\n<message>[.]\r\n", the offset in eight
// hexadecimal digits and "." added when the message does not already end in one.
QString startupFailureText(const QString& className, const QString& moduleFileName,
                           std::uintptr_t offset, const QString& message);

} // namespace ename::app
