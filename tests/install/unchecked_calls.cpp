// A program in which _FORTIFY_SOURCE checks no call (it is built without it), though it makes
// calls that it would check: what lintian gives hardening-no-fortify-functions.
#include <unistd.h>

int main(int, char** argv) {
    char target[64];
    return ::readlink(argv[0], target, sizeof target) < 0 ? 1 : 0;
}
