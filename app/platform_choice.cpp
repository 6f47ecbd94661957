#include "app/platform_choice.h"

#include <cstring>

namespace ename::app {

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

} // namespace

QByteArray preferredPlatforms(const QByteArray& userPlatform, const QByteArray& display) {
    // Qt itself takes an empty QT_QPA_PLATFORM for none.
    if (!userPlatform.isEmpty() || display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

PlatformEnvironment PlatformEnvironment::read(int argc, char** argv) {
    PlatformEnvironment environment;
    environment.userPlatform = qgetenv(kPlatformVariable);
    // Qt takes its arguments with one dash or two, the value as the next argument.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platformArgument = true;
    }
    environment.display = qgetenv("DISPLAY");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    environment.waylandSocket = qEnvironmentVariableIsSet("WAYLAND_SOCKET");
    return environment;
}

PlatformChoice::PlatformChoice()
    : userSet_(qEnvironmentVariableIsSet(kPlatformVariable)),
      userPlatform_(qgetenv(kPlatformVariable)) {
    const QByteArray platforms = preferredPlatforms(userPlatform_, qgetenv("DISPLAY"));
    if (platforms.isEmpty())
        return;
    qputenv(kPlatformVariable, platforms);
    chosen_ = true;
}

void PlatformChoice::release() {
    if (!chosen_)
        return;
    chosen_ = false;
    if (userSet_)
        qputenv(kPlatformVariable, userPlatform_);
    else
        qunsetenv(kPlatformVariable);
}

} // namespace ename::app
