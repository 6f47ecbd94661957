# Debian's build flags for the programs, as Debian builds its own packages: dpkg-buildflags
# with every hardening feature (fortified functions, stack protector, PIE, -z relro -z now),
# in the form the running release gives them. The sanitizer and fuzzer builds leave this off:
# their instrumentation brings flags of its own that these would fight with.
#
# The build paths are mapped to "." whatever dpkg-buildflags says about them (Debian 13 maps
# the folder it runs in, Debian 12 only where asked), so that neither the source nor the build
# folder lands in a program: two builds in two folders must give the same bytes.
option(ENAME_DEBIAN_BUILD_FLAGS
       "Build with Debian's flags from dpkg-buildflags, all hardening features on" OFF)
if(NOT ENAME_DEBIAN_BUILD_FLAGS)
    return()
endif()

find_program(ENAME_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ENAME_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ENAME_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian's dpkg-dev)")
endif()

function(_ename_debian_flags variable out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${ENAME_DPKG_BUILDFLAGS} --get ${variable}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed: ${result}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
    list(JOIN flags " " flags)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

_ename_debian_flags(CPPFLAGS ename_cppflags)
_ename_debian_flags(CFLAGS ename_cflags)
_ename_debian_flags(CXXFLAGS ename_cxxflags)
_ename_debian_flags(LDFLAGS ename_ldflags)

# The build folder last: GCC tries the last map given first, and the build folder usually lies
# inside the source folder.
set(ename_path_maps "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
# CMake has no flags for the preprocessor alone: CPPFLAGS go with each language's.
string(APPEND CMAKE_C_FLAGS " ${ename_cppflags} ${ename_cflags} ${ename_path_maps}")
string(APPEND CMAKE_CXX_FLAGS " ${ename_cppflags} ${ename_cxxflags} ${ename_path_maps}")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ename_ldflags}")
endforeach()
unset(ename_path_maps)
