#include "tools/program_arguments.h"

namespace enamedb {

std::vector<std::string> programArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

} // namespace enamedb
