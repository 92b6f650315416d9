# The settings dialog and the About box, added to the savers by saver/CMakeLists.txt: their
# sources in place of the placeholder dialog, their tests, and each edition's dialog templates
# and menu.
#
# They need the platform's dialog manager and controls; until those are built the savers keep
# the placeholder dialog.
if(NOT EXISTS "${PROJECT_SOURCE_DIR}/platform/hosted/user32/dialogs/CMakeLists.txt")
    return()
endif()

list(REMOVE_ITEM saver_sources config_dialog_placeholder.cpp)
list(APPEND saver_sources
    about_box.cpp
    about_box_loop.cpp
    config_dialog.cpp
    config_dialog_controls.cpp
    config_dialog_counts.cpp
    config_dialog_loop.cpp
    config_dialog_preview_sprite.cpp
    config_dialog_setup.cpp)

# Dialog templates and the menu, in the dialog manager's resource-script form.
foreach(edition iv v)
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}/edition_${edition}")
    list(APPEND saver_resources_${edition}
        RESOURCE RT_DIALOG 2003 "${folder}/dialog_2003.rc"
        RESOURCE RT_DIALOG 100 "${folder}/dialog_100.rc"
        RESOURCE RT_MENU 112 "${folder}/menu_112.rc")
endforeach()

list(APPEND saver_test_sources
    about_box_test.cpp
    config_dialog_test.cpp
    config_dialog_test_support.cpp)
set_source_files_properties(config_dialog_test_support.cpp PROPERTIES COMPILE_DEFINITIONS
    "VELMORA_DIALOG_ART_IV=\"${VELMORA_ART_IV_DIR}\";VELMORA_DIALOG_ART_V=\"${VELMORA_ART_V_DIR}\";VELMORA_DIALOG_SOURCES=\"${CMAKE_CURRENT_SOURCE_DIR}\"")
# The dialog tests drive the dialogs through the dialog manager's test driver; the test program
# is made after this file has been read, so the library is added once this folder is done.
if(NOT WIN32)
    cmake_language(DEFER CALL target_link_libraries saver_test PRIVATE velmora_dialog_test_api)
endif()
