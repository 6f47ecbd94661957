#include "app/display_session.h"

namespace ename::app {

bool sessionAvailable(const PlatformEnvironment&) {
    return true;
}

bool watchSessionFailure(const PlatformEnvironment&) {
    return false;
}

bool choosesPlatform() {
    return false;
}

} // namespace ename::app
