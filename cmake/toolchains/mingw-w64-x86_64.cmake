# Cross-builds for 64-bit Windows (10 and 11) on Debian with mingw-w64, package
# g++-mingw-w64-x86-64-posix: the posix thread model's compilers, since std::thread and the
# rest of the standard library's threads need it (Debian's default names use the win32 model).
# The compiler's own libraries (libgcc, libstdc++, winpthread) are linked in statically, so that
# a program needs no DLL of the compiler's beside it.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ename_mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ename_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ename_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${ename_mingw_target}-windres)

# Libraries and headers for the target only from its own root; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ename_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unicode Win32 calls (the W forms) whatever a header's default, and Windows 10's API.
set(CMAKE_C_FLAGS_INIT "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00")
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
