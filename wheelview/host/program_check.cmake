# Runs the real wheelview program headless in FOLDER and checks its output and exit code.
#   cmake -DPROGRAM=<wheelview> -DCHECK=<missing_picture|ega_refused|turns_until_key|no_display>
#         -DFOLDER=<working directory> -P program_check.cmake
set(environment WHEELVIEW_HEADLESS=1)
if(CHECK STREQUAL "no_display")
    # Not headless and no display at all: the program's own message, and nothing before it.
    set(environment --unset=WHEELVIEW_HEADLESS --unset=DISPLAY --unset=WAYLAND_DISPLAY
        --unset=XDG_RUNTIME_DIR --unset=SDL_VIDEODRIVER)
    set(expected_output "")
    set(expected_code 2)
    set(expected_errors "^wheelview: ")
elseif(CHECK STREQUAL "missing_picture")
    set(expected_output "tarnw19.rle can not be found.")
    set(expected_code 0)
elseif(CHECK STREQUAL "ega_refused")
    list(APPEND environment WHEELVIEW_CARD=ega)
    string(CONCAT expected_output "\n  Sorry, this is the enhanced version and needs a VGA "
           "card.\n   You don't seem to have one.\n")
    set(expected_code 1)
elseif(CHECK STREQUAL "turns_until_key")
    set(screenshot "${FOLDER}/program_check_screenshot.png")
    file(REMOVE "${screenshot}")
    list(APPEND environment WHEELVIEW_KEY_AFTER_FRAMES=90 WHEELVIEW_KEY=f1
         WHEELVIEW_SCREENSHOT=${screenshot})
    set(expected_output "")
    set(expected_code 0)
else()
    message(FATAL_ERROR "unknown check ${CHECK}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${PROGRAM}"
                WORKING_DIRECTORY "${FOLDER}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "exit code ${code}, expected ${expected_code}; stderr: ${errors}")
endif()
if(NOT output STREQUAL expected_output)
    message(FATAL_ERROR "standard output was [${output}], expected [${expected_output}]")
endif()
if(DEFINED expected_errors AND NOT errors MATCHES "${expected_errors}")
    message(FATAL_ERROR "standard error was [${errors}], expected it to start with wheelview:")
endif()
if(DEFINED screenshot AND NOT EXISTS "${screenshot}")
    message(FATAL_ERROR "no screenshot was written; stderr: ${errors}")
endif()
