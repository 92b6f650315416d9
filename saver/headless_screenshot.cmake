# Runs a saver headless for 200 frames with a screenshot and checks the picture: it must
# exist and show more than black. Called by CTest with PROGRAM, CHECK (the PNG checker) and
# WORK_DIR (a scratch folder, emptied first; the run's registry file lives there too).
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{VELMORA_REGISTRY_FILE} "${WORK_DIR}/registry.reg")
execute_process(COMMAND "${PROGRAM}" --headless --frames 200 --screenshot out.png s
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
if(NOT EXISTS "${WORK_DIR}/out.png")
    message(FATAL_ERROR "${PROGRAM} wrote no screenshot")
endif()
execute_process(COMMAND "${CHECK}" "${WORK_DIR}/out.png" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the screenshot of ${PROGRAM} shows nothing but black")
endif()
