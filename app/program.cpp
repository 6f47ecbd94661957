#include "app/program.h"

#include "app/Unit1.h"
#include "app/application.h"
#include "app/display_session.h"
#include "app/platform_choice.h"
#include "app/session_failure.h"

#include <optional>

namespace ename::app {

int runProgram(int argc, char** argv) {
    const PlatformEnvironment environment = PlatformEnvironment::read(argc, argv);
    if (!sessionAvailable(environment)) {
        reportSessionFailure(environment.display, environment.waylandDisplay);
        return 1;
    }
    std::optional<SessionFailureExit> sessionFailure;
    if (watchSessionFailure(environment))
        sessionFailure.emplace(environment.display, environment.waylandDisplay);
    std::optional<PlatformChoice> platform;
    if (choosesPlatform())
        platform.emplace();
    Application application(argc, argv);
    if (platform)
        platform->release();
    sessionFailure.reset();
    if (!application.createForm(Form1))
        return 1;
    return application.run();
}

} // namespace ename::app
