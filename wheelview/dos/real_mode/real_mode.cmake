# The real DOS program: the core and dos/real_mode/ built as 16-bit code for a 386 (g++ -m16,
# freestanding, no C library), linked for the tiny model into WHEELVW.COM, with KEYWAIT.COM
# (which tells whether a key was left for the next program) and a copy of the picture beside
# it in build/wheelview/dos/. Checked in DOSBox under Xvfb where DOSBox is installed.
set(WHEELVIEW_DOS_DIR "${CMAKE_CURRENT_BINARY_DIR}/dos")
set(WHEELVIEW_DOS_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/dos/real_mode")
file(MAKE_DIRECTORY "${WHEELVIEW_DOS_DIR}/objects")

# Whether the compiler and linker can make 16-bit code at all.
set(WHEELVIEW_DOS_REASON "")
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i.86")
    set(WHEELVIEW_DOS_REASON "the compiler is not GCC for x86")
else()
    find_program(WHEELVIEW_LD NAMES ld)
    find_program(WHEELVIEW_OBJCOPY NAMES objcopy)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -m16 -march=i386 -ffreestanding -x c++ -c
                            -o "${WHEELVIEW_DOS_DIR}/objects/probe.o" -
                    INPUT_FILE /dev/null RESULT_VARIABLE probe OUTPUT_QUIET ERROR_QUIET)
    if(NOT probe EQUAL 0)
        set(WHEELVIEW_DOS_REASON "${CMAKE_CXX_COMPILER} does not support -m16")
    elseif(NOT WHEELVIEW_LD OR NOT WHEELVIEW_OBJCOPY)
        set(WHEELVIEW_DOS_REASON "ld or objcopy is missing")
    endif()
endif()

if(WHEELVIEW_DOS_REASON)
    add_test(NAME wheelview_dos.not_built
             COMMAND "${CMAKE_COMMAND}" -E echo
                     "The DOS program is not built: ${WHEELVIEW_DOS_REASON}.")
    set_tests_properties(wheelview_dos.not_built PROPERTIES SKIP_REGULAR_EXPRESSION "not built")
    return()
endif()

set(WHEELVIEW_DOS_FLAGS
    -std=c++20 -m16 -march=i386 -O2 -ffreestanding -nostdinc -isystem
    "${WHEELVIEW_COMPILER_INCLUDE}" -I "${WHEELVIEW_ROOT}" -DWHEELVIEW_REAL_MODE
    -fno-exceptions -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics -fno-use-cxa-atexit
    -mpreferred-stack-boundary=2
    # Video memory and far blocks start at offset 0 of their segments.
    -fno-delete-null-pointer-checks
    # memcpy and memset are ours: the compiler must not turn their loops into calls to them.
    -fno-tree-loop-distribute-patterns
    # The frame kernel's span loop keeps its position in registers rather than copying it out.
    -fno-tree-ter
    -Wall -Wextra -Werror)

# Compiles one source (C++ or assembly) to an object; list the object in the variable out.
# With FLAT, 32-bit code for Linux instead (see real_mode_count below).
function(wheelview_dos_object source out)
    cmake_parse_arguments(PARSE_ARGV 2 arg "FLAT" "" "")
    get_filename_component(name "${source}" NAME_WE)
    if(arg_FLAT)
        set(object "${WHEELVIEW_DOS_DIR}/objects/${name}.flat.o")
        set(flags ${WHEELVIEW_DOS_FLAGS})
        list(REMOVE_ITEM flags -m16 -DWHEELVIEW_REAL_MODE)
        list(APPEND flags -m32)
    elseif(source MATCHES "\\.S$")
        set(object "${WHEELVIEW_DOS_DIR}/objects/${name}.o")
        set(flags -m16 -march=i386)
    else()
        set(object "${WHEELVIEW_DOS_DIR}/objects/${name}.o")
        set(flags ${WHEELVIEW_DOS_FLAGS})
    endif()
    add_custom_command(OUTPUT "${object}"
                       COMMAND "${CMAKE_CXX_COMPILER}" ${flags} -MD -MF "${object}.d" -c
                               "${source}" -o "${object}"
                       DEPENDS "${source}" DEPFILE "${object}.d"
                       COMMENT "Compiling ${name} for real mode" VERBATIM)
    set(${out} ${${out}} "${object}" PARENT_SCOPE)
endfunction()

# Links objects for the tiny model into a .COM file in the DOS folder.
function(wheelview_dos_program name)
    set(elf "${WHEELVIEW_DOS_DIR}/objects/${name}.elf")
    add_custom_command(OUTPUT "${WHEELVIEW_DOS_DIR}/${name}.COM"
                       COMMAND "${WHEELVIEW_LD}" -m elf_i386 -nostdlib --no-warn-rwx-segments
                               -z noexecstack -T "${WHEELVIEW_DOS_SOURCE}/com.ld" -o "${elf}"
                               ${ARGN}
                       COMMAND "${WHEELVIEW_OBJCOPY}" -O binary "${elf}"
                               "${WHEELVIEW_DOS_DIR}/${name}.COM"
                       DEPENDS ${ARGN} "${WHEELVIEW_DOS_SOURCE}/com.ld"
                       COMMENT "Linking ${name}.COM" VERBATIM)
endfunction()

set(objects "")
wheelview_dos_object("${WHEELVIEW_DOS_SOURCE}/start.S" objects)
foreach(source ${WHEELVIEW_CORE_SOURCES})
    wheelview_dos_object("${CMAKE_CURRENT_SOURCE_DIR}/${source}" objects)
endforeach()
wheelview_dos_object("${WHEELVIEW_DOS_SOURCE}/dos_services.cpp" objects)
wheelview_dos_object("${WHEELVIEW_DOS_SOURCE}/runtime.cpp" objects)
wheelview_dos_program(WHEELVW ${objects})

set(objects "")
wheelview_dos_object("${WHEELVIEW_DOS_SOURCE}/key_waiting.S" objects)
wheelview_dos_program(KEYWAIT ${objects})

# The same core, compiled as for real mode but as a 32-bit Linux program over flat memory, for
# counting the DOS build's instructions per frame with callgrind
# (bench/real_mode_instructions.sh).
set(objects "")
foreach(source ${WHEELVIEW_CORE_SOURCES} bench/real_mode_count.cpp)
    wheelview_dos_object("${CMAKE_CURRENT_SOURCE_DIR}/${source}" objects FLAT)
endforeach()
wheelview_dos_object("${WHEELVIEW_DOS_SOURCE}/runtime.cpp" objects FLAT)
add_custom_command(OUTPUT "${WHEELVIEW_DOS_DIR}/real_mode_count"
                   COMMAND "${WHEELVIEW_LD}" -m elf_i386 -static -nostdlib -N --no-warn-rwx-segments -e _start
                           -o "${WHEELVIEW_DOS_DIR}/real_mode_count" ${objects}
                   DEPENDS ${objects} COMMENT "Linking real_mode_count" VERBATIM)

add_custom_command(OUTPUT "${WHEELVIEW_DOS_DIR}/TARNW19.RLE"
                   COMMAND "${CMAKE_COMMAND}" -E copy "${WHEELVIEW_PICTURE}"
                           "${WHEELVIEW_DOS_DIR}/TARNW19.RLE"
                   DEPENDS "${WHEELVIEW_PICTURE}" VERBATIM)
add_custom_target(wheelview_dos ALL
                  DEPENDS "${WHEELVIEW_DOS_DIR}/WHEELVW.COM" "${WHEELVIEW_DOS_DIR}/KEYWAIT.COM"
                          "${WHEELVIEW_DOS_DIR}/TARNW19.RLE" "${WHEELVIEW_DOS_DIR}/real_mode_count")

# The program in DOSBox: a capture of the turning wheel, then an arrow key; the missing picture;
# a card without VGA; a picture too large for DOS's memory. Each check skips (exit 77) where
# DOSBox, Xvfb or xdotool is missing.
foreach(check turns_until_key missing_picture ega_refused no_memory)
    add_test(NAME wheelview_dos.${check}
             COMMAND sh "${WHEELVIEW_DOS_SOURCE}/dosbox_check.sh" ${check} "${WHEELVIEW_DOS_DIR}"
                     $<TARGET_FILE:wheelview_frame_match>
                     "${WHEELVIEW_DOS_DIR}/run_${check}")
    set_tests_properties(wheelview_dos.${check} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endforeach()
