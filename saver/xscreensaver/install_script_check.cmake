# The list step of scripts/install-xscreensaver.sh on copies of ~/.xscreensaver: both hacks
# go first in programs:, every other line stays, the old file is kept, and a second run
# changes nothing. Called by CTest with SOURCE_DIR and WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(script "${SOURCE_DIR}/scripts/install-xscreensaver.sh")
set(hacks "/opt/velmora/libexec/xscreensaver")

function(list_hacks file)
    execute_process(COMMAND "${script}" --list-only --prefix /opt/velmora --file "${file}"
                    RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the script failed on ${file}")
    endif()
endfunction()

# A list that starts on the line after programs:, between other settings.
set(tab "\t")
set(before "timeout:${tab}0:10:00\nprograms:${tab}${tab}\\\n  maze -root \\n\\\n- \"Foo\" foo --root \\n\n\nlock:${tab}False\n")
file(WRITE "${WORK_DIR}/listed" "${before}")
list_hacks("${WORK_DIR}/listed")
file(READ "${WORK_DIR}/listed" after)
set(expected "timeout:${tab}0:10:00\nprograms:${tab}${tab}${tab}${tab}${tab}${tab}${tab}      \\\n"
    "  \"Velmora IV\"  ${hacks}/velmora_iv --root${tab}${tab}${tab}${tab}    \\n\\\n"
    "  \"Velmora V\"  ${hacks}/velmora_v --root${tab}${tab}${tab}${tab}    \\n\\\n"
    "  maze -root \\n\\\n- \"Foo\" foo --root \\n\n\nlock:${tab}False\n")
string(JOIN "" expected ${expected})
if(NOT after STREQUAL expected)
    message(FATAL_ERROR "unexpected list:\n${after}")
endif()
file(READ "${WORK_DIR}/listed.before-velmora" backup)
if(NOT backup STREQUAL before)
    message(FATAL_ERROR "the backup is not the old file")
endif()
list_hacks("${WORK_DIR}/listed")
file(READ "${WORK_DIR}/listed" again)
if(NOT again STREQUAL after)
    message(FATAL_ERROR "a second run changed the list:\n${again}")
endif()

# An empty list: the last entry ends it.
file(WRITE "${WORK_DIR}/empty" "programs:\nlock: False\n")
list_hacks("${WORK_DIR}/empty")
file(READ "${WORK_DIR}/empty" after)
if(NOT after MATCHES "velmora_v --root[\t ]*\\\\n\nlock: False\n$")
    message(FATAL_ERROR "unexpected list:\n${after}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
