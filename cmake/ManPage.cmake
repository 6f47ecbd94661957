# Installs a manual page compressed, as man and Debian's policy expect; -n keeps the file's
# name and time out of the archive, so the same page gives the same bytes.
#
# A translated page names its language: ename_install_man_page(ename.zh_CN.1 1 LANGUAGE zh_CN)
# takes the page NAME.LANGUAGE.SECTION beside the English one and installs it as
# MANDIR/LANGUAGE/manSECTION/NAME.SECTION.gz, where man looks for that locale's pages.
function(ename_install_man_page page section)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LANGUAGE" "")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "ename_install_man_page: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    get_filename_component(name ${page} NAME)
    set(installed_name ${name})
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
    set(destination ${CMAKE_INSTALL_MANDIR}/man${section})
    if(DEFINED arg_LANGUAGE)
        if(NOT name MATCHES "^(.+)\\.${arg_LANGUAGE}\\.${section}$")
            message(FATAL_ERROR
                "ename_install_man_page: ${page} should be named NAME.${arg_LANGUAGE}.${section}")
        endif()
        set(installed_name ${CMAKE_MATCH_1}.${section})
        set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/man/${arg_LANGUAGE})
        set(destination ${CMAKE_INSTALL_MANDIR}/${arg_LANGUAGE}/man${section})
    endif()
    set(compressed ${output_dir}/${installed_name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
        VERBATIM)
    add_custom_target(man_page_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()
