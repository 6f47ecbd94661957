#include "app/display_session.h"

namespace ename::app {

bool sessionAvailable(const PlatformEnvironment& environment) {
    return environment.namesASession();
}

bool watchSessionFailure(const PlatformEnvironment& environment) {
    return !environment.userChosePlatform();
}

} // namespace ename::app
