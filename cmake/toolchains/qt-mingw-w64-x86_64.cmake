# 64-bit Windows through Debian's mingw-w64, in its posix threads flavour: Qt's threads and
# std::thread need winpthreads, which the default win32 flavour leaves out. Used for Qt itself
# (scripts/build-windows-qt) and for what is built against that Qt; a caller adds the Qt prefix to
# CMAKE_FIND_ROOT_PATH, which this file extends rather than replaces.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers, libraries and CMake packages come from the Windows side only, so that nothing of the
# build machine's own (its zlib, its Qt) is linked by mistake; programs (the host's Qt tools,
# which QT_HOST_PATH names) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
