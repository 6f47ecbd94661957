#include "app/display_session.h"

namespace ename::app {

bool sessionAvailable(const PlatformEnvironment& environment) {
    return environment.namesASession();
}

bool watchSessionFailure(const PlatformEnvironment& environment) {
    return !environment.userChosePlatform();
}

bool choosesPlatform() {
    return true;
}

} // namespace ename::app
