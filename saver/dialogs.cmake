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
