# Fails when a source file outside platform/hosted/sdl2/ and wheelview/ includes an SDL header.
# Run as: cmake -DSOURCE_DIR=<top of the source tree> -P CheckSdlIncludes.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# Every top-level folder except build trees and version control.
file(GLOB tops LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(sources "")
foreach(top IN LISTS tops)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${top}" OR top MATCHES "^(build|out|\\.)")
        continue()
    endif()
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.c"
         "${SOURCE_DIR}/${top}/*.cc" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.inl")
    list(APPEND sources ${found})
endforeach()
file(GLOB top_files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h"
     "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.c")
list(APPEND sources ${top_files})

set(offenders "")
foreach(file IN LISTS sources)
    if(file MATCHES "^(platform/hosted/sdl2|wheelview)/")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
        list(APPEND offenders "${file}")
    endif()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " listing)
    message(FATAL_ERROR "SDL headers included outside platform/hosted/sdl2/ and wheelview/:\n"
                        "  ${listing}")
endif()
message(STATUS "SDL headers are confined to platform/hosted/sdl2/ and wheelview/")
