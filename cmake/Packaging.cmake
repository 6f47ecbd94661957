# The Debian package: `cpack -G DEB` in a configured build folder (scripts/package).
# It installs under /usr whatever prefix the build was configured with: the program folder
# /usr/lib/ename, the link /usr/bin/ename, the desktop entry, icons and metadata.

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

# The linked libraries (Qt 6 Widgets, the C++ runtime) come from dpkg-shlibdeps; Debian's
# libqt6gui6 holds the X11 platform plugin itself. What it cannot see is named here: libmdb
# is loaded at run time, and the Chinese captions need a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmdb3 (>= 1.0.0), fonts-wqy-microhei | fonts-noto-cjk")
# Closing the window asks the desktop to open the maker's page, through xdg-open on most desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
