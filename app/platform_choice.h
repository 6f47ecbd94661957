#pragma once

// Which of Qt's window-system platforms the program runs on. Where an X server is there, the
// program asks for X11, also in a Wayland session that offers one (Xwayland) and where Qt's
// Wayland platform is installed: only on X11 does the window open at its stored place, since
// Wayland leaves the placing of windows to the compositor. A platform the user chose
// (QT_QPA_PLATFORM) is left alone, and so is Qt's own choice where no X server is named.

#include <QByteArray>

namespace ename::app {

// The platforms to ask Qt for, first to last, given the user's QT_QPA_PLATFORM and DISPLAY;
// empty to leave the choice to Qt. Wayland comes second, for an X server that was named but
// cannot be reached.
QByteArray preferredPlatforms(const QByteArray& userPlatform, const QByteArray& display);

// What Qt chooses its platform from, as the process was started.
struct PlatformEnvironment {
    QByteArray userPlatform;       // QT_QPA_PLATFORM; Qt takes an empty one for none
    bool platformArgument = false; // Qt's own -platform argument, which wins over it
    QByteArray display;            // DISPLAY, the X server
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY, the compositor
    bool waylandSocket = false;    // WAYLAND_SOCKET, a connection the starting program made

    static PlatformEnvironment read(int argc, char** argv);

    bool userChosePlatform() const { return platformArgument || !userPlatform.isEmpty(); }
    // Whether there is anything for Qt to open a window on: a platform the user chose (the
    // offscreen one, say) or a window system named.
    bool namesASession() const {
        return userChosePlatform() || !display.isEmpty() || !waylandDisplay.isEmpty() ||
               waylandSocket;
    }
};

// Asks for the preferred platforms from the environment, which Qt reads while the application
// object is made, and gives the environment back as it was once that is done, so that the
// programs this one starts (the browser showing the maker's page) make their own choice.
class PlatformChoice {
public:
    PlatformChoice();
    ~PlatformChoice() { release(); }
    PlatformChoice(const PlatformChoice&) = delete;
    PlatformChoice& operator=(const PlatformChoice&) = delete;

    // Gives the environment back; call it once the application object is made.
    void release();

private:
    bool chosen_ = false;
    bool userSet_ = false;
    QByteArray userPlatform_;
};

} // namespace ename::app
