# Resource tables built into programs.
#
# velmora_add_resources(<target>
#     [DEPENDS <target-or-file>...]
#     [RESOURCE <type> <name> <file>]...
#     [STRING <id> <text>]...)
#
# Generates a C++ source holding the program's resource table and adds it to <target>, which
# must be the program itself (an executable, or an OBJECT library linked into it): the table
# replaces a weak empty default of the kernel, and a definition inside a static library could
# be passed over by the linker.
#
#   RESOURCE  one resource read by FindResourceA / LoadResource / LockResource / SizeofResource.
#             <type> is a number (10), one of RT_CURSOR RT_BITMAP RT_ICON RT_MENU RT_DIALOG
#             RT_STRING RT_RCDATA RT_GROUP_ICON RT_VERSION, or a string type ("flic",
#             "PALETTE"); <name> is a number (116) or a string ("default"). Strings are
#             matched without regard to letter case. <file> is embedded byte for byte at compile
#             time (no conversion step, so even large files build fast); a relative path is
#             taken from the current source folder. Files made by the build itself are given
#             with their full path in the build tree; name the target that makes them under
#             DEPENDS so that it runs first (files listed there become dependencies too).
#   STRING    one string resource for LoadStringA: <id> is 0..65535, <text> the characters
#             (a CMake argument, so a text cannot hold a semicolon).
#
# Example:
#   velmora_add_resources(Velmora_IV DEPENDS velmora_art_iv
#       RESOURCE flic 116 "${CMAKE_BINARY_DIR}/art/iv/sprite1.flc"
#       RESOURCE PALETTE default palette.pal
#       STRING 1 "Velmora IV")
#
# Tests see an empty table unless they call hosted::UseProgramResources() (kernel32/resources.h).

include(${CMAKE_CURRENT_LIST_DIR}/ResourceArguments.cmake)

set(VELMORA_RESOURCE_TABLE_HEADER
    "${CMAKE_CURRENT_LIST_DIR}/../platform/hosted/kernel32/resource_table.h")
get_filename_component(VELMORA_RESOURCE_TABLE_HEADER "${VELMORA_RESOURCE_TABLE_HEADER}"
                       ABSOLUTE)

# A C++ string literal of `text`.
function(_velmora_cxx_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The C++ initialiser of a type or name: "string, 0" or "nullptr, number".
function(_velmora_resource_key out value)
    # Only an alias written as text is replaced: a number stays the number it is.
    set(alias_names RT_CURSOR RT_BITMAP RT_ICON RT_MENU RT_DIALOG RT_STRING RT_RCDATA
                    RT_GROUP_ICON RT_VERSION)
    set(alias_numbers 1 2 3 4 5 6 10 14 16)
    list(FIND alias_names "${value}" alias)
    if(alias GREATER_EQUAL 0)
        list(GET alias_numbers ${alias} value)
    endif()
    if(value MATCHES "^[0-9]+$")
        if(value GREATER 65535)
            message(FATAL_ERROR "velmora_add_resources: resource number ${value} above 65535")
        endif()
        set(${out} "nullptr, ${value}" PARENT_SCOPE)
    else()
        _velmora_cxx_string(literal "${value}")
        set(${out} "${literal}, 0" PARENT_SCOPE)
    endif()
endfunction()

function(velmora_add_resources target)
    velmora_parse_resources(res ${ARGN})
    set(blobs "")
    set(entries "")
    set(strings "")
    list(LENGTH res_FILES count)
    list(LENGTH res_STRING_IDS string_count)
    set(k 0)
    foreach(file IN LISTS res_FILES)
        list(GET res_TYPES ${k} type)
        list(GET res_NAMES ${k} name)
        _velmora_resource_key(type_init "${type}")
        _velmora_resource_key(name_init "${name}")
        string(REPLACE "\\" "\\\\" asm_path "${file}")
        string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
        set(sym "velmora_resource_${k}")
        string(APPEND blobs
            "__asm__(\".pushsection .rodata\\n\"\n"
            "        \".balign 16\\n\"\n"
            "        \"${sym}:\\n\"\n"
            "        \".incbin \\\"${asm_path}\\\"\\n\"\n"
            "        \"${sym}_end:\\n\"\n"
            "        \".byte 0\\n\"\n"
            "        \".popsection\\n\");\n"
            "extern \"C\" const unsigned char ${sym}[];\n"
            "extern \"C\" const unsigned char ${sym}_end[];\n\n")
        string(APPEND entries
            "        {${type_init}, ${name_init}, ${sym},\n"
            "         static_cast<uint32_t>(${sym}_end - ${sym})},\n")
        math(EXPR k "${k} + 1")
    endforeach()
    set(k 0)
    foreach(id IN LISTS res_STRING_IDS)
        list(GET res_STRING_TEXTS ${k} text)
        _velmora_cxx_string(literal "${text}")
        string(APPEND strings "        {${id}, ${literal}},\n")
        math(EXPR k "${k} + 1")
    endforeach()

    if(count GREATER 0)
        set(entry_table "    static const ResourceEntry entries[] = {\n${entries}    };\n")
        set(entry_ref "entries, ${count}")
    else()
        set(entry_table "")
        set(entry_ref "nullptr, 0")
    endif()
    if(string_count GREATER 0)
        set(string_table "    static const StringEntry strings[] = {\n${strings}    };\n")
        set(string_ref "strings, ${string_count}")
    else()
        set(string_table "")
        set(string_ref "nullptr, 0")
    endif()

    string(CONCAT content
        "// The resource table of ${target}, generated by velmora_add_resources: do not edit.\n"
        "#include \"${VELMORA_RESOURCE_TABLE_HEADER}\"\n\n"
        "${blobs}"
        "namespace hosted {\n\n"
        "const ResourceTable& LinkedResources() {\n"
        "${entry_table}${string_table}"
        "    static const ResourceTable table = {${entry_ref}, ${string_ref}};\n"
        "    return table;\n"
        "}\n\n"
        "}  // namespace hosted\n")

    # Rewritten only when it changes, so that a new configure does not rebuild the program.
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    set(old "")
    if(EXISTS "${out}")
        file(READ "${out}" old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE "${out}" "${content}")
    endif()

    velmora_resource_dependencies(${target} "${out}" "${res_FILES}" "${res_DEPENDS}")

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
        message(WARNING "velmora_add_resources: ${target} is a library; give the table to the "
                        "program (or an OBJECT library) so that the linker keeps it")
    endif()
endfunction()
