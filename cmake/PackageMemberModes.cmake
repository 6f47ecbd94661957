# Runs in cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): gives each member of a
# Debian package (debian-binary, control.tar.*, data.tar.*) the mode 644 in its ar header.
# cpack writes there the mode of the temporary file it packed, which is whatever the umask left,
# so that two builds under two umasks would differ in these bytes alone.
# In: CPACK_PACKAGE_FILES.
set(mode "100644  ") # the header's field: octal, padded with blanks to 8 bytes
string(LENGTH "${mode}" mode_length)
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/ar-member-mode" "${mode}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    file(SIZE "${package}" size)
    set(offset 8)
    while(offset LESS size)
        # name 16, time 12, owner 6, group 6, mode 8, size 10, end 2
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 member_mode)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no member header at byte ${offset}")
        endif()
        if(NOT member_mode STREQUAL mode)
            math(EXPR mode_offset "${offset} + 40")
            execute_process(COMMAND dd "of=${package}" bs=1 seek=${mode_offset}
                                    count=${mode_length} conv=notrunc status=none
                            INPUT_FILE "${CPACK_TEMPORARY_DIRECTORY}/ar-member-mode"
                            RESULT_VARIABLE result)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "cannot set the member modes of ${package}: ${result}")
            endif()
        endif()
        # Members start at even offsets.
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
