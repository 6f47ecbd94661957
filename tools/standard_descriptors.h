#pragma once

namespace enamedb {

// A standard descriptor the tool was started without (`>&-`) is taken by one that fails every
// transfer as a closed one would (/dev/null, NUL on Windows, opened for the other direction):
// standard output still fails with EBADF, and no file the tool opens later can become standard
// output or standard error and take its messages.
void takeClosedStandardDescriptors();

// The tool's standard output as a descriptor of its own, taken before anything else runs, with
// descriptor 1 then pointing at /dev/null: libmdb prints to standard output when a file is not as
// it expects, through a stdio stream it may flush at any time, and no code but the tool's own
// writer knows the descriptor returned. While libmdb runs, the data-access layer takes 1 and 2
// from it as well (data_access/captured_output.h); this holds whatever runs, and whenever. When
// no descriptor is left for it, standard output itself.
int takeStandardOutput();

} // namespace enamedb
