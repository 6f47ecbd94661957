# ename_check_maker_host(HOST): stops the configure unless HOST is a plain host name: labels of
# letters, digits and inner hyphens, 1 to 63 characters each, 253 in all, with nothing else
# (no scheme, user, port, path, query or fragment) that could change the page's address.
# Run as a script (cmake -DENAME_MAKER_HOST=... -P MakerHost.cmake) it checks that value.
function(ename_check_maker_host host)
    string(LENGTH "${host}" length)
    if(length EQUAL 0 OR length GREATER 253)
        message(FATAL_ERROR "ENAME_MAKER_HOST must be a host name of 1 to 253 characters")
    endif()
    if(NOT host MATCHES "^[A-Za-z0-9.-]+$")
        message(FATAL_ERROR "ENAME_MAKER_HOST may hold only letters, digits, '-' and '.': "
                            "'${host}'")
    endif()
    if(host MATCHES "^\\." OR host MATCHES "\\.$" OR host MATCHES "\\.\\.")
        message(FATAL_ERROR "ENAME_MAKER_HOST has an empty label: '${host}'")
    endif()
    string(REPLACE "." ";" labels "${host}")
    foreach(label IN LISTS labels)
        string(LENGTH "${label}" label_length)
        if(label_length GREATER 63 OR NOT label MATCHES "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$")
            message(FATAL_ERROR "ENAME_MAKER_HOST must be a plain host name (letters, digits, "
                                "inner hyphens, labels of at most 63 characters; no scheme, "
                                "port, path, query or fragment): '${host}'")
        endif()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    ename_check_maker_host("${ENAME_MAKER_HOST}")
endif()
