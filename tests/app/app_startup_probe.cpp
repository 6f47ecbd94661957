// The program with its message boxes written to standard output instead of shown, so that a
// test can run the real start-up as a separate process and read what the user would see.

#include "app/error_box.h"
#include "app/program.h"

#include <cstdio>

int main(int argc, char** argv) {
    ename::app::ErrorBox::setPresenter([](const ename::app::MessageBoxRequest& box) {
        std::printf("caption: %s\nicon: %d\nbuttons: %d\nmodality: %d\ntext: %s",
                    box.caption.toUtf8().constData(), int(box.icon), int(box.buttons),
                    int(box.modality), box.text.toUtf8().constData());
        std::fflush(stdout);
    });
    return ename::app::runProgram(argc, argv);
}
