#include "program.h"

#include "Unit1.h"
#include "application.h"

namespace ename {

int runProgram(int argc, char** argv) {
    Application application(argc, argv);
    if (!application.createForm(Form1))
        return 1;
    return application.run();
}

} // namespace ename
