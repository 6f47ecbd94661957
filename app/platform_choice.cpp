#include "app/platform_choice.h"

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
