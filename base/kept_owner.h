#pragma once

// A file that takes another's place keeps that one's owner and group, as far as this user may
// set them: root both; another user the group, where he is one of its members. What he may not
// set is left as the new file has it, which is no error: a user cannot give his file away.
// POSIX only: a part of the replacing file there (replacing_file_posix.cpp).

#include <sys/stat.h>

namespace base {

// file: the new file, still open; replaced: the status of the file it replaces. Throws
// std::system_error for a failure other than not being allowed.
void keepOwner(int file, const struct stat& replaced);

} // namespace base
