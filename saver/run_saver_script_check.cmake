# Runs scripts/run-saver.sh without a display, in a copy of the scripts folder whose setup step
# does nothing, on the built Velmora_V: it must run headless and name the screenshot once.
# Called by CTest with SOURCE_DIR, PROGRAM and WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tree/scripts" "${WORK_DIR}/build/saver")
file(COPY "${SOURCE_DIR}/scripts/run-saver.sh" DESTINATION "${WORK_DIR}/tree/scripts")
file(WRITE "${WORK_DIR}/tree/scripts/setup.sh" "#!/bin/sh\nexit 0\n")
file(CHMOD "${WORK_DIR}/tree/scripts/setup.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CREATE_LINK "${PROGRAM}" "${WORK_DIR}/build/saver/Velmora_V" SYMBOLIC)
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "BUILD_DIR=${WORK_DIR}/build"
                        "VELMORA_REGISTRY_FILE=${WORK_DIR}/registry.reg"
                        "${WORK_DIR}/tree/scripts/run-saver.sh"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "run-saver.sh ended with ${status}")
endif()
set(shot "${WORK_DIR}/build/velmora_v.png")
if(NOT EXISTS "${shot}")
    message(FATAL_ERROR "no screenshot at ${shot}")
endif()
string(REGEX MATCHALL "velmora_v\\.png" named "${out}")
list(LENGTH named times)
if(NOT times EQUAL 1)
    message(FATAL_ERROR "the screenshot is named ${times} times, not once")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
