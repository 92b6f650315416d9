# The Windows build of the savers (a mingw-w64 toolchain file sets CMAKE_SYSTEM_NAME Windows):
# the engine and saver/ compile against the system's headers (platform/windows/include puts
# them in place of the project's own declarations), platform/hosted/ is not built, and the
# screen-saver framework is our own (platform/windows/scrnsave). The art comes from a build for
# this machine: VELMORA_ART_IV_DIR and VELMORA_ART_V_DIR name its folders.

set(VELMORA_ART_IV_DIR "" CACHE PATH "Edition IV art made by the host build")
set(VELMORA_ART_V_DIR "" CACHE PATH "Edition V art made by the host build")
if(NOT VELMORA_ART_IV_DIR OR NOT VELMORA_ART_V_DIR)
    message(FATAL_ERROR "The Windows build needs -DVELMORA_ART_IV_DIR and -DVELMORA_ART_V_DIR")
endif()

enable_language(RC)
# Statically linked: the programs need no DLL beyond the system's.
add_link_options(-static -static-libgcc -static-libstdc++)

# Tests, benchmarks and the art generator belong to the host build.
function(velmora_add_test)
endfunction()
function(velmora_add_benchmark)
endfunction()
add_custom_target(velmora_art_iv)
add_custom_target(velmora_art_v)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)

# The declarations: the system's, through the stand-in headers, which every target finds before
# the project's own.
include_directories(BEFORE "${PROJECT_SOURCE_DIR}/platform/windows/include")
add_library(velmora_platform_api INTERFACE)
target_include_directories(velmora_platform_api INTERFACE "${PROJECT_SOURCE_DIR}")
target_link_libraries(velmora_platform_api INTERFACE
    user32 gdi32 winmm msvfw32 advapi32 comctl32)

add_subdirectory(platform/windows/scrnsave)
add_subdirectory(engine)
add_subdirectory(saver)

# The tests' stand-in for the Display control panel (platform/windows/tests).
add_executable(velmora_preview_host WIN32 platform/windows/tests/preview_host.cpp)
add_executable(velmora_dialog_layout platform/windows/tests/dialog_layout.cpp
               platform/windows/tests/dialog_layout_windows.cpp)
target_link_libraries(velmora_dialog_layout PRIVATE velmora_platform_api)
