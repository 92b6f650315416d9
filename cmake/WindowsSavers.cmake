# The Windows savers (.scr), cross-compiled from the same sources with mingw-w64 when its
# compilers are installed: one build per architecture under build/windows/<arch>, each a
# separate CMake build (cmake/WindowsBuild.cmake) that takes this build's art. `cmake --install`
# puts the programs into windows/x64 and windows/x86 of the prefix.
option(VELMORA_WINDOWS_SAVERS "Build the Windows savers when mingw-w64 is installed" ON)
set(VELMORA_WINDOWS_ARCHES "")
if(NOT VELMORA_WINDOWS_SAVERS)
    return()
endif()
include(ExternalProject)
foreach(arch x86_64 i686)
    find_program(VELMORA_MINGW_CXX_${arch} ${arch}-w64-mingw32-g++)
    find_program(VELMORA_MINGW_RC_${arch} ${arch}-w64-mingw32-windres)
    if(NOT VELMORA_MINGW_CXX_${arch} OR NOT VELMORA_MINGW_RC_${arch})
        message(STATUS "Windows savers (${arch}): mingw-w64 is not installed, not built")
        continue()
    endif()
    set(dir "${CMAKE_BINARY_DIR}/windows/${arch}")
    ExternalProject_Add(velmora_windows_${arch}
        SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        BINARY_DIR "${dir}"
        CMAKE_ARGS
            "-DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake"
            -DCMAKE_BUILD_TYPE=Release
            "-DVELMORA_ART_IV_DIR=${VELMORA_ART_IV_DIR}"
            "-DVELMORA_ART_V_DIR=${VELMORA_ART_V_DIR}"
        BUILD_ALWAYS TRUE
        INSTALL_COMMAND ""
        DEPENDS velmora_art_iv velmora_art_v)
    if(arch STREQUAL "x86_64")
        set(folder x64)
    else()
        set(folder x86)
    endif()
    install(FILES "${dir}/saver/Velmora_IV.scr" "${dir}/saver/Velmora_V.scr"
            DESTINATION windows/${folder})
    list(APPEND VELMORA_WINDOWS_ARCHES ${arch})
    set(VELMORA_WINDOWS_SCR_DIR_${arch} "${dir}/saver")
endforeach()
