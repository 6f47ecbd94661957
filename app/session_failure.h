#pragma once

// Where there is no window system to open the window on. Qt ends the process with SIGABRT
// where no platform of its own starts, with a text that blames the installation ("Reinstalling
// the application may fix this problem", on Qt 6.5 and later a missing xcb-cursor0 library);
// the program says instead, in one line on standard error, that it needs a graphical session,
// and ends with exit code 1.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ename::app {

// The line, without its line end: which of DISPLAY and WAYLAND_DISPLAY is unset and, where one
// is set, that it cannot be reached.
QString sessionFailureLine(const QString& title, const QByteArray& display,
                           const QByteArray& waylandDisplay);

// Writes that line to standard error.
void reportSessionFailure(const QByteArray& display, const QByteArray& waylandDisplay);

// While it is armed, a platform Qt cannot start (the display named but gone, a compositor that
// has ended) ends the program with that line and exit code 1. Qt's messages go where they went
// before, those on its platform plugins once the application object is made, and not at all
// where that line ends the program. Arm it only where the program or Qt chose the platform: a
// platform the user chose that does not start keeps Qt's own text, which lists the platforms there
// are.
class SessionFailureExit {
public:
    SessionFailureExit(const QByteArray& display, const QByteArray& waylandDisplay);
    ~SessionFailureExit() { release(); }
    SessionFailureExit(const SessionFailureExit&) = delete;
    SessionFailureExit& operator=(const SessionFailureExit&) = delete;

    // Disarms it; call it once the application object is made.
    void release();

private:
    bool armed_ = false;
};

} // namespace ename::app
