#pragma once

namespace enamedb {

// A standard descriptor the tool was started without (`>&-`) is taken by one that fails every
// transfer as a closed one would (/dev/null opened for the other direction): standard output
// still fails with EBADF, and no file the tool opens later can become standard output or
// standard error and take its messages.
void takeClosedStandardDescriptors();

} // namespace enamedb
