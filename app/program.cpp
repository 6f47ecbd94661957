#include "app/program.h"

#include "app/Unit1.h"
#include "app/application.h"
#include "app/platform_choice.h"

namespace ename::app {

int runProgram(int argc, char** argv) {
    PlatformChoice platform;
    Application application(argc, argv);
    platform.release();
    if (!application.createForm(Form1))
        return 1;
    return application.run();
}

} // namespace ename::app
