# The Debian package: `cpack -G DEB` in a configured build folder (scripts/package).
# It installs under /usr whatever prefix the build was configured with: the program folder
# /usr/lib/ename, the link /usr/bin/ename, the desktop entry, icons and metadata, and the
# copyright file and changelog in /usr/share/doc/ename.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ename)
# The release's package version (cmake/DebianRelease.cmake): the project's version and the
# Debian release it is for.
set(CPACK_PACKAGE_VERSION ${ENAME_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "The ename developers <ename@${ENAME_MAKER_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "suggests English given names to Chinese speakers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A window titled 起英文名 lists ten English given names for the
chosen gender, each with the language it comes from and its meaning in
Chinese, from a bundled name database of more than a thousand names for
each gender. Also holds enamedb, the tool that makes and reads the database.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ENAME_MAKER_PAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry is written during the install with the prefix the files really get.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)
# Plain strip leaves the compiler's .comment and .note in the programs; Debian's packaging
# removes them, and so does this script once the files are staged.
set(CPACK_ENAME_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageMemberModes.cmake)

# The linked libraries (Qt 6 Widgets, the C++ runtime) come from dpkg-shlibdeps, under the
# names of the release it runs on; Debian's libqt6gui6 holds the X11 platform plugin itself.
# What it cannot see is named here: libmdb is loaded at run time, and the Chinese captions need
# a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# libmdb's package is the one that holds the file the loader would open for its soname here,
# under whatever name this release gives it (libmdb3 on Debian 12, libmdb3t64 on Debian 13).
# mdbtools 1.0.0 is the first with this soname.
function(_ename_package_of_library soname out)
    find_library(library NAMES ${soname} NO_CACHE)
    if(NOT library)
        message(FATAL_ERROR "${soname} is not installed, so the package that holds it cannot be "
                            "named in the package's dependencies (install mdbtools-dev)")
    endif()
    # dpkg knows the file by the path its package installs; the soname is a link to it, and a
    # merged /usr may give the library folder two names.
    file(REAL_PATH "${library}" real)
    foreach(path IN ITEMS "${real}" "${library}")
        execute_process(COMMAND dpkg-query --search "${path}"
                        OUTPUT_VARIABLE owners ERROR_QUIET RESULT_VARIABLE result)
        if(result EQUAL 0 AND owners MATCHES "(^|\n)([a-z0-9][a-z0-9+.-]+)(:[a-z0-9-]+)?: /")
            set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no installed package holds ${real} (${soname})")
endfunction()
_ename_package_of_library(${ENAME_LIBMDB_SONAME} ENAME_LIBMDB_PACKAGE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${ENAME_LIBMDB_PACKAGE} (>= 1.0.0), fonts-wqy-microhei | fonts-noto-cjk")
# Closing the window asks the desktop to open the maker's page, through xdg-open on most desktops.
# qt6-wayland: a Wayland session without Xwayland has no X server to open the window on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

# The documents Debian's policy asks of every package, installed by any install (under
# PREFIX/share/doc/ename) so that the licence travels with the files wherever they go.
set(ename_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(ename_doc_build_dir ${PROJECT_BINARY_DIR}/packaging)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# The copyright file, machine-readable. Its licence text is LICENSE's, indented as the format
# wants (a blank line becomes " ."), so that the two cannot say different things.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ename_license)
if(NOT ename_license MATCHES "^MIT License\n\nCopyright \\(c\\) [^\n]+\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "LICENSE is not the MIT licence text the copyright file is made from: "
                        "a title line, a blank line, the copyright line, a blank line, the terms")
endif()
string(REPLACE "\n\n" "\n.\n" ENAME_LICENSE_TEXT "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " ENAME_LICENSE_TEXT " ${ENAME_LICENSE_TEXT}")
configure_file(${ename_packaging_dir}/copyright.in ${ename_doc_build_dir}/copyright @ONLY)

# The changelog. The version has no Debian revision, so this is a native package and Debian
# names the file changelog.gz. Its newest entry must be the version being built: a release
# without its own entry would be described by the previous one's. The packaged changelog's
# newest entry carries the release's package version, as the package itself does.
set(ename_changelog ${ename_packaging_dir}/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ename_changelog})
file(READ ${ename_changelog} ename_changelog_text)
if(NOT ename_changelog_text MATCHES "^ename \\(([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog.in does not start with an entry line "
                        "'ename (VERSION) DISTRIBUTION; urgency=...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in's newest entry is for ${CMAKE_MATCH_1}, but the "
                        "project is at ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
string(LENGTH "ename (${PROJECT_VERSION})" ename_entry_head_length)
string(SUBSTRING "${ename_changelog_text}" ${ename_entry_head_length} -1 ename_changelog_text)
file(CONFIGURE OUTPUT ${ename_doc_build_dir}/changelog
     CONTENT "ename (${ENAME_PACKAGE_VERSION})${ename_changelog_text}" @ONLY)

# The newest entry's date is the date of every build of this source (SOURCE_DATE_EPOCH, as
# reproducible builds use it, unless the environment gives one): every step of the build runs
# with it, so that the database's creation date, the resources' file times and the package's
# file times are the same in each build, wherever and whenever it runs.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENAME_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_program(ENAME_DPKG_PARSECHANGELOG dpkg-parsechangelog)
    if(NOT ENAME_DPKG_PARSECHANGELOG)
        message(FATAL_ERROR "dpkg-parsechangelog (Debian's dpkg-dev) is needed to read the "
                            "changelog's date")
    endif()
    execute_process(COMMAND ${ENAME_DPKG_PARSECHANGELOG} -l ${ename_doc_build_dir}/changelog
                            -S Timestamp
                    OUTPUT_VARIABLE ENAME_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-parsechangelog cannot read packaging/changelog.in: ${result}")
    endif()
endif()
if(NOT ENAME_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the build's date is not a number of seconds: ${ENAME_SOURCE_DATE_EPOCH}")
endif()
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ENAME_SOURCE_DATE_EPOCH}")
# -n keeps the file's name and time out of the archive, so the same entries give the same bytes.
add_custom_command(
    OUTPUT ${ename_doc_build_dir}/changelog.gz
    COMMAND gzip -9n -c ${ename_doc_build_dir}/changelog > ${ename_doc_build_dir}/changelog.gz
    DEPENDS ${ename_doc_build_dir}/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${ename_doc_build_dir}/changelog.gz)

install(FILES ${ename_doc_build_dir}/copyright ${ename_doc_build_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian, Debian's package checker, is told about the package (see the file), as far as it
# gives this build the tags: decided from the program as built once it is (see the script).
if(" ${CMAKE_CXX_FLAGS} " MATCHES " -D_FORTIFY_SOURCE=[1-9] ")
    set(ename_fortified TRUE)
else()
    set(ename_fortified FALSE)
endif()
install(CODE "
    set(ENAME_LINTIAN_OVERRIDES \"${ename_packaging_dir}/lintian-overrides\")
    set(ENAME_LINTIAN_PROGRAM \"$<TARGET_FILE:ename>\")
    set(ENAME_NM \"${CMAKE_NM}\")
    set(ENAME_FORTIFIED ${ename_fortified})
    set(ENAME_LINTIAN_OVERRIDES_DIR \"${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallLintianOverrides.cmake)
unset(ename_fortified)

# cpack reads these before it packs: the same date for the package's files, and no package where
# the build cannot tell which release it is for.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(NOT "@ENAME_DEBIAN_RELEASE@")
    message(FATAL_ERROR "this is not a numbered Debian release, so no package can say which "
                        "release it is for")
endif()
set(ENV{SOURCE_DATE_EPOCH} "@ENAME_SOURCE_DATE_EPOCH@")
]] @ONLY)

include(CPack)
