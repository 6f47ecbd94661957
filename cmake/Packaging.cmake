# The Debian package: `cpack -G DEB` in a configured build folder (scripts/package).
# It installs under /usr whatever prefix the build was configured with: the program folder
# /usr/lib/ename, the link /usr/bin/ename, the desktop entry, icons and metadata, and the
# copyright file and changelog in /usr/share/doc/ename.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ename)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
set(CPACK_STRIP_FILES ON)
# Plain strip leaves the compiler's .comment and .note in the programs; Debian's packaging
# removes them, and so does this script once the files are staged.
set(CPACK_ENAME_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)

# The linked libraries (Qt 6 Widgets, the C++ runtime) come from dpkg-shlibdeps; Debian's
# libqt6gui6 holds the X11 platform plugin itself. What it cannot see is named here: libmdb
# is loaded at run time, and the Chinese captions need a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmdb3 (>= 1.0.0), fonts-wqy-microhei | fonts-noto-cjk")
# Closing the window asks the desktop to open the maker's page, through xdg-open on most desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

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
# without its own entry would be described by the previous one's.
file(STRINGS ${ename_packaging_dir}/changelog.in ename_changelog_head LIMIT_COUNT 1)
if(NOT ename_changelog_head MATCHES "^ename \\(([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog.in does not start with an entry line "
                        "'ename (VERSION) DISTRIBUTION; urgency=...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in's newest entry is for ${CMAKE_MATCH_1}, but the "
                        "project is at ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
configure_file(${ename_packaging_dir}/changelog.in ${ename_doc_build_dir}/changelog @ONLY)
# -n keeps the file's name and time out of the archive, so the same entries give the same bytes.
add_custom_command(
    OUTPUT ${ename_doc_build_dir}/changelog.gz
    COMMAND gzip -9n -c ${ename_doc_build_dir}/changelog > ${ename_doc_build_dir}/changelog.gz
    DEPENDS ${ename_doc_build_dir}/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${ename_doc_build_dir}/changelog.gz)

install(FILES ${ename_doc_build_dir}/copyright ${ename_doc_build_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
