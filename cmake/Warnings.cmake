# The project's warning flags, for every target of its own (ename_warnings), in the program's
# build and in the Windows cross-build of its lower layers alike.
option(ENAME_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(ename_warnings INTERFACE)
target_compile_options(ename_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       -Wnon-virtual-dtor -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
if(ENAME_WARNINGS_AS_ERRORS)
    target_compile_options(ename_warnings INTERFACE -Werror)
endif()
