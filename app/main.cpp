#include "app/program.h"

int main(int argc, char** argv) {
    return ename::app::runProgram(argc, argv);
}
