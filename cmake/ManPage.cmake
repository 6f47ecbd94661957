# Installs a manual page compressed, as man and Debian's policy expect; -n keeps the file's
# name and time out of the archive, so the same page gives the same bytes.
function(ename_install_man_page page section)
    get_filename_component(name ${page} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
        VERBATIM)
    add_custom_target(man_page_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
