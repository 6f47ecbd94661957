#include "tools/file_size_limit.h"

#include <signal.h>

namespace enamedb {

void failWritesPastTheFileSizeLimit() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace enamedb
