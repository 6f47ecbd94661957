# Whether the tests and the benchmarks are built. They link libraries the program does not
# (GoogleTest, bzip2, xcb; Google Benchmark), which `scripts/install-deps test` installs and
# `scripts/install-deps run` leaves out, so that someone who only wants the program is not made to
# install the test tool chain. Each setting is
#   ON            built; configuring fails, naming what is missing, where a library is not there
#   OFF           left out
#   IF_INSTALLED  built where every library it links is installed, else left out with a message
# The run preset uses IF_INSTALLED: scripts/run then configures with the program's packages alone,
# and keeps the tests of a build folder on a machine that has them all. The default preset says ON,
# so that the test command never passes with its tests left out.
#
# What each part links beyond the program's libraries is found here and nowhere else; the imported
# targets (GTest::gtest, BZip2::BZip2, PkgConfig::XCB, benchmark::benchmark) are then visible to
# every folder below.

set(ENAME_BUILD_TESTS ON CACHE STRING "Build the tests: ON, OFF or IF_INSTALLED")
set(ENAME_BUILD_BENCHMARKS ON CACHE STRING "Build the benchmarks: ON, OFF or IF_INSTALLED")
set_property(CACHE ENAME_BUILD_TESTS PROPERTY STRINGS ON OFF IF_INSTALLED)
set_property(CACHE ENAME_BUILD_BENCHMARKS PROPERTY STRINGS ON OFF IF_INSTALLED)

macro(_ename_find_test_libraries missing)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        list(APPEND ${missing} GoogleTest)
    endif()
    # The data checks read the Unicode database's Mandarin readings, which Debian compresses.
    find_package(BZip2 QUIET)
    if(NOT BZIP2_FOUND)
        list(APPEND ${missing} bzip2)
    endif()
    # The tests' event sender for X servers without input devices.
    pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
    if(NOT XCB_FOUND)
        list(APPEND ${missing} xcb)
    endif()
endmacro()

macro(_ename_find_benchmark_libraries missing)
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
        list(APPEND ${missing} "Google Benchmark")
    endif()
endmacro()

# Sets ${out} to whether the part named by ${setting} is built, finding its libraries.
macro(_ename_decide_part setting part finder out)
    set(_ename_setting "${${setting}}")
    string(TOUPPER "${_ename_setting}" _ename_setting_upper)
    set(_ename_missing)
    if(NOT _ename_setting_upper MATCHES "^(IF_INSTALLED|ON|OFF|YES|NO|TRUE|FALSE|Y|N|1|0)$")
        message(FATAL_ERROR "${setting} must be ON, OFF or IF_INSTALLED, not '${_ename_setting}'")
    endif()
    if(_ename_setting_upper STREQUAL "IF_INSTALLED")
        cmake_language(CALL ${finder} _ename_missing)
        if(_ename_missing)
            list(JOIN _ename_missing ", " _ename_missing_text)
            message(STATUS "The ${part} are left out: ${_ename_missing_text} not installed "
                           "(scripts/install-deps test installs what they need)")
            set(${out} OFF)
        else()
            set(${out} ON)
        endif()
    elseif(_ename_setting)
        cmake_language(CALL ${finder} _ename_missing)
        if(_ename_missing)
            list(JOIN _ename_missing ", " _ename_missing_text)
            message(FATAL_ERROR "The ${part} link what is not installed here: "
                                "${_ename_missing_text}. scripts/install-deps test installs what "
                                "they need; or configure with -D${setting}=OFF or IF_INSTALLED "
                                "to leave the ${part} out")
        endif()
        set(${out} ON)
    else()
        set(${out} OFF)
    endif()
endmacro()

_ename_decide_part(ENAME_BUILD_TESTS tests _ename_find_test_libraries ename_build_tests)
_ename_decide_part(ENAME_BUILD_BENCHMARKS benchmarks _ename_find_benchmark_libraries
                   ename_build_benchmarks)
