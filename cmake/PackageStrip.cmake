# Runs in cpack after the package's files are staged (CPACK_PRE_BUILD_SCRIPTS): takes the
# compiler's note and version comment out of the programs as Debian's own packaging does.
# CPACK_STRIP_FILES has already removed the symbols, but plain strip keeps these sections,
# which only say what built the file.
# In: CPACK_TEMPORARY_INSTALL_DIRECTORY, CPACK_ENAME_STRIP (the tool chain's strip).
if(NOT CPACK_ENAME_STRIP)
    message(FATAL_ERROR "no strip program was found when the build was configured")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_ENAME_STRIP}" --remove-section=.comment --remove-section=.note
                            "${file}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${CPACK_ENAME_STRIP} failed on ${file}: ${result}")
    endif()
endforeach()
