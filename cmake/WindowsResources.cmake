# Resource scripts for the Windows build, made from the same descriptions as the hosted
# resource tables (cmake/Resources.cmake): velmora_add_resources(<target> [DEPENDS ...]
# [RESOURCE <type> <name> <file>]... [STRING <id> <text>]...) writes <target>.rc, which
# windres compiles into the program.
#
#   RT_DIALOG, RT_MENU  the template file (resource-script syntax without the id) with its id
#   RT_GROUP_ICON       an ICON statement for the .ico file
#   RT_VERSION          a VERSIONINFO block made from the "Name=Value" lines of the file
#   other types         a user-defined resource holding the file's bytes
# A manifest (platform/windows/velmora.manifest: DPI-aware, so pixels stay 1:1) is added too.

include(${CMAKE_CURRENT_LIST_DIR}/ResourceArguments.cmake)

# A resource-script string literal of `text`.
function(_velmora_rc_string out text)
    string(REPLACE "\"" "\"\"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# `file`'s template with the resource id put before its keyword (DIALOG, MENU), the first word
# after the comment lines at its top.
function(_velmora_rc_template out id file)
    file(READ "${file}" text)
    string(REGEX MATCH "^([ \t]*(//[^\n]*)?\n)*" head "${text}")
    string(LENGTH "${head}" length)
    string(SUBSTRING "${text}" 0 ${length} before)
    string(SUBSTRING "${text}" ${length} -1 after)
    set(${out} "${before}${id} ${after}" PARENT_SCOPE)
endfunction()

# A VERSIONINFO block from the "Name=Value" lines of `file`.
function(_velmora_rc_version out file)
    file(STRINGS "${file}" lines)
    set(values "")
    set(numbers "1,0,0,0")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z]+)=(.*)$")
            _velmora_rc_string(value "${CMAKE_MATCH_2}")
            string(APPEND values "            VALUE \"${CMAKE_MATCH_1}\", ${value}\n")
            if(CMAKE_MATCH_1 STREQUAL "FileVersion")
                string(REPLACE "." "," numbers "${CMAKE_MATCH_2}")
            endif()
        endif()
    endforeach()
    string(CONCAT text "1 VERSIONINFO\nFILEVERSION ${numbers}\nPRODUCTVERSION ${numbers}\n"
        "FILEOS VOS_NT_WINDOWS32\nFILETYPE VFT_APP\nBEGIN\n"
        "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040904E4\"\n"
        "        BEGIN\n${values}        END\n    END\n"
        "    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", 0x409, 1252\n"
        "    END\nEND\n")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(velmora_add_resources target)
    velmora_parse_resources(res ${ARGN})
    set(rc "#include <windows.h>\n#include <commctrl.h>\n\n")
    string(APPEND rc "1 24 \"${PROJECT_SOURCE_DIR}/platform/windows/velmora.manifest\"\n")
    set(k 0)
    foreach(file IN LISTS res_FILES)
        list(GET res_TYPES ${k} type)
        list(GET res_NAMES ${k} name)
        math(EXPR k "${k} + 1")
        if(type STREQUAL "RT_DIALOG" OR type STREQUAL "RT_MENU")
            _velmora_rc_template(text ${name} "${file}")
            string(APPEND rc "${text}\n")
        elseif(type STREQUAL "RT_GROUP_ICON")
            string(APPEND rc "${name} ICON \"${file}\"\n")
        elseif(type STREQUAL "RT_VERSION")
            _velmora_rc_version(text "${file}")
            string(APPEND rc "${text}")
        else()
            string(TOUPPER "${type}" type)
            string(REGEX REPLACE "^RT_" "" type "${type}")
            if(NOT name MATCHES "^[0-9]+$")
                _velmora_rc_string(name "${name}")
            endif()
            string(APPEND rc "${name} ${type} \"${file}\"\n")
        endif()
    endforeach()
    if(res_STRING_IDS)
        string(APPEND rc "\nSTRINGTABLE\nBEGIN\n")
        set(k 0)
        foreach(id IN LISTS res_STRING_IDS)
            list(GET res_STRING_TEXTS ${k} text)
            math(EXPR k "${k} + 1")
            _velmora_rc_string(text "${text}")
            string(APPEND rc "    ${id}, ${text}\n")
        endforeach()
        string(APPEND rc "END\n")
    endif()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    file(GENERATE OUTPUT "${out}" CONTENT "${rc}")
    velmora_resource_dependencies(${target} "${out}" "${res_FILES}" "${res_DEPENDS}")
endfunction()
