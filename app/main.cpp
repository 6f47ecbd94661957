#include "program.h"

int main(int argc, char** argv) {
    return ename::runProgram(argc, argv);
}
