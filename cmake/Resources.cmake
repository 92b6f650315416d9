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
    set(depends "")
    set(files "")
    set(blobs "")
    set(entries "")
    set(strings "")
    set(count 0)
    set(string_count 0)
    set(args ${ARGN})
    list(LENGTH args n)
    set(i 0)
    set(mode "")
    while(i LESS n)
        list(GET args ${i} word)
        if(word STREQUAL "DEPENDS")
            set(mode DEPENDS)
            math(EXPR i "${i} + 1")
        elseif(word STREQUAL "RESOURCE")
            math(EXPR last "${i} + 3")
            if(last GREATER_EQUAL n)
                message(FATAL_ERROR "velmora_add_resources: RESOURCE needs <type> <name> <file>")
            endif()
            math(EXPR a "${i} + 1")
            math(EXPR b "${i} + 2")
            math(EXPR c "${i} + 3")
            list(GET args ${a} type)
            list(GET args ${b} name)
            list(GET args ${c} file)
            if(NOT IS_ABSOLUTE "${file}")
                set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
            endif()
            list(APPEND files "${file}")
            _velmora_resource_key(type_init "${type}")
            _velmora_resource_key(name_init "${name}")
            string(REPLACE "\\" "\\\\" asm_path "${file}")
            string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
            set(sym "velmora_resource_${count}")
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
            math(EXPR count "${count} + 1")
            math(EXPR i "${i} + 4")
            set(mode "")
        elseif(word STREQUAL "STRING")
            math(EXPR last "${i} + 2")
            if(last GREATER_EQUAL n)
                message(FATAL_ERROR "velmora_add_resources: STRING needs <id> <text>")
            endif()
            math(EXPR a "${i} + 1")
            math(EXPR b "${i} + 2")
            list(GET args ${a} id)
            list(GET args ${b} text)
            if(NOT id MATCHES "^[0-9]+$" OR id GREATER 65535)
                message(FATAL_ERROR "velmora_add_resources: string id '${id}' is not 0..65535")
            endif()
            _velmora_cxx_string(literal "${text}")
            string(APPEND strings "        {${id}, ${literal}},\n")
            math(EXPR string_count "${string_count} + 1")
            math(EXPR i "${i} + 3")
            set(mode "")
        elseif(mode STREQUAL "DEPENDS")
            list(APPEND depends "${word}")
            math(EXPR i "${i} + 1")
        else()
            message(FATAL_ERROR "velmora_add_resources: unexpected argument '${word}'")
        endif()
    endwhile()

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

    set(object_depends ${files})
    foreach(dep IN LISTS depends)
        if(TARGET ${dep})
            add_dependencies(${target} ${dep})
        else()
            if(NOT IS_ABSOLUTE "${dep}")
                set(dep "${CMAKE_CURRENT_SOURCE_DIR}/${dep}")
            endif()
            list(APPEND object_depends "${dep}")
        endif()
    endforeach()
    set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${object_depends}")
    target_sources(${target} PRIVATE "${out}")

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
        message(WARNING "velmora_add_resources: ${target} is a library; give the table to the "
                        "program (or an OBJECT library) so that the linker keeps it")
    endif()
endfunction()
