#include "program.h"

#include "Unit1.h"
#include "application.h"
#include "platform_choice.h"

namespace ename {

int runProgram(int argc, char** argv) {
    PlatformChoice platform;
    Application application(argc, argv);
    platform.release();
    if (!application.createForm(Form1))
        return 1;
    return application.run();
}

} // namespace ename
