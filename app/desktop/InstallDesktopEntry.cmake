# Runs at install time, when the prefix is final (cmake --install --prefix, a package's
# prefix), so that the desktop entry's Exec names the link where it really is.
# In: ENAME_DESKTOP_TEMPLATE, ENAME_BINDIR, ENAME_APPLICATIONS_DIR (relative to the prefix).

set(program "${CMAKE_INSTALL_PREFIX}/${ENAME_BINDIR}/ename")
if(program MATCHES "[\r\n\t]")
    message(FATAL_ERROR "a desktop entry cannot start a program whose path holds a line break "
                        "or tab: ${program}")
endif()

# The desktop entry format: a path with a reserved character is quoted, and inside the quotes
# ", `, $ and \ are escaped; % is doubled in any case. The whole value is then a string, in
# which \ is escaped once more.
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[ \"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" ENAME_DESKTOP_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ENAME_APPLICATIONS_DIR}/ename.desktop")
message(STATUS "Installing: ${entry}")
# The folders it needs get the install's usual modes, as install() gives its own, rather than
# the umask's.
get_filename_component(folder "${entry}" DIRECTORY)
set(missing_folders)
while(NOT IS_DIRECTORY "${folder}")
    list(PREPEND missing_folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
endwhile()
foreach(folder IN LISTS missing_folders)
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
endforeach()
configure_file("${ENAME_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
