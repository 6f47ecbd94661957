# Runs at install time: writes what lintian is told about the package (packaging/lintian-overrides)
# with only the overrides of tags that lintian gives this very build, since it reports any other
# as unused; where none is left, no file. Whether the program gets hardening-no-fortify-functions
# depends on what the compiler could fortify in it, which differs from release to release and
# changes with the code, so it is read from the program's own imports, as lintian reads them: the
# tag comes where the program calls no checked function (__NAME_chk). A build without
# _FORTIFY_SOURCE never gets the override: there the tag is a finding.
# In: ENAME_LINTIAN_OVERRIDES (the source), ENAME_LINTIAN_PROGRAM (the program as built),
# ENAME_NM, ENAME_FORTIFIED, ENAME_LINTIAN_OVERRIDES_DIR (relative to the prefix).

execute_process(COMMAND "${ENAME_NM}" -D --undefined-only "${ENAME_LINTIAN_PROGRAM}"
                OUTPUT_VARIABLE imports RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the imports of ${ENAME_LINTIAN_PROGRAM}: ${result}")
endif()
set(checked_calls)
string(REGEX MATCHALL "U [^ \n@]+" symbols "${imports}")
foreach(symbol IN LISTS symbols)
    if(symbol MATCHES "^U (__.+_chk)$")
        list(APPEND checked_calls "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(ENAME_FORTIFIED AND NOT checked_calls)
    set(unfortified_program TRUE)
else()
    set(unfortified_program FALSE)
endif()

file(STRINGS "${ENAME_LINTIAN_OVERRIDES}" lines)
set(text)
set(overrides 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^[^#]*: hardening-no-fortify-functions( |$)" AND NOT unfortified_program)
        continue()
    endif()
    if(NOT line MATCHES "^(#|$)")
        math(EXPR overrides "${overrides} + 1")
    endif()
    string(APPEND text "${line}\n")
endforeach()

set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ENAME_LINTIAN_OVERRIDES_DIR}/ename")
if(overrides EQUAL 0)
    message(STATUS "Not installing: ${file} (lintian has nothing to be told about this build)")
    return()
endif()
message(STATUS "Installing: ${file}")
# The folders it needs get the install's usual modes, as install() gives its own, rather than
# the umask's.
get_filename_component(folder "${file}" DIRECTORY)
set(missing_folders)
while(NOT IS_DIRECTORY "${folder}")
    list(PREPEND missing_folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
endwhile()
foreach(folder IN LISTS missing_folders)
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
endforeach()
file(WRITE "${file}" "${text}")
file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
