#include "tools/file_size_limit.h"

namespace enamedb {

// Windows sets no limit on the size of the files a process writes and sends no signal for one: a
// write the disk cannot take fails as any other, and is told as any other. Nothing to set.
void failWritesPastTheFileSizeLimit() {}

} // namespace enamedb
