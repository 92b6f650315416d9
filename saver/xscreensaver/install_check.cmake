# Installs the build into a scratch prefix, and again with DESTDIR, and checks the layout:
# both hacks (executable), their settings descriptions and their desktop entries.
file(REMOVE_RECURSE "${WORK_DIR}")
set(expected
    "${LIBEXEC}/xscreensaver/velmora_iv"
    "${LIBEXEC}/xscreensaver/velmora_v"
    "${DATA}/xscreensaver/config/velmora_iv.xml"
    "${DATA}/xscreensaver/config/velmora_v.xml"
    "${DATA}/applications/screensavers/velmora_iv.desktop"
    "${DATA}/applications/screensavers/velmora_v.desktop")

function(check_layout root)
    file(GLOB_RECURSE installed RELATIVE "${root}" "${root}/*")
    list(SORT installed)
    message("installed under ${root}:")
    foreach(file IN LISTS installed)
        message("  ${file}")
    endforeach()
    foreach(file IN LISTS expected)
        if(NOT EXISTS "${root}/${file}")
            message(FATAL_ERROR "missing: ${file}")
        endif()
    endforeach()
    foreach(hack velmora_iv velmora_v)
        execute_process(COMMAND "${root}/${LIBEXEC}/xscreensaver/${hack}" --help
                        RESULT_VARIABLE status OUTPUT_QUIET)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "the installed ${hack} does not run")
        endif()
    endforeach()
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix failed")
endif()
check_layout("${WORK_DIR}/prefix")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}/stage"
                        "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install with DESTDIR failed")
endif()
file(GLOB staged_hack "${WORK_DIR}/stage/*/${LIBEXEC}/xscreensaver/velmora_iv"
                      "${WORK_DIR}/stage/*/*/${LIBEXEC}/xscreensaver/velmora_iv")
if(NOT staged_hack)
    message(FATAL_ERROR "nothing installed below DESTDIR ${WORK_DIR}/stage")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
