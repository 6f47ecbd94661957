# Installs a configured build folder under a fresh DESTDIR, as a packager would stage it.
# In: BUILD_DIR, ROOT, PREFIX.
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${ROOT}"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
