# The Debian release this build is for, which is the release it runs on: the package's
# dependencies carry that release's names, so a package made on Debian 12 is for Debian 12
# only. Its version says so (ENAME_PACKAGE_VERSION, e.g. 0.1.0+deb12), so that the packages of
# two releases never share a name and version on one mirror, and a machine upgraded to the next
# release takes that release's package as newer.
#
# The release is read from /etc/os-release (VERSION_ID where ID is debian), or, where that has
# none, from the leading number of /etc/debian_version. A testing or unstable system and a
# derivative have neither: ENAME_DEBIAN_RELEASE stays empty, the build works, and cpack refuses
# to make a package that no release could be named for.

function(_ename_debian_release out)
    set(${out} "" PARENT_SCOPE)
    if(EXISTS /etc/os-release)
        file(STRINGS /etc/os-release id REGEX "^ID=")
        file(STRINGS /etc/os-release version REGEX "^VERSION_ID=")
        if(id MATCHES "^ID=\"?debian\"?$" AND version MATCHES "^VERSION_ID=\"?([0-9]+)")
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endif()
    if(EXISTS /etc/debian_version)
        file(STRINGS /etc/debian_version first LIMIT_COUNT 1)
        if(first MATCHES "^([0-9]+)")
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
        endif()
    endif()
endfunction()

_ename_debian_release(ENAME_DEBIAN_RELEASE)
if(ENAME_DEBIAN_RELEASE)
    set(ENAME_PACKAGE_VERSION "${PROJECT_VERSION}+deb${ENAME_DEBIAN_RELEASE}")
else()
    set(ENAME_PACKAGE_VERSION "${PROJECT_VERSION}")
    message(STATUS "Not a numbered Debian release: the build cannot be packaged here")
endif()
