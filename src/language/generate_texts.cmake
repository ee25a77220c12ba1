# SPDX-License-Identifier: MIT
# durovoz_generate_texts(<texts.json> <output dir>): turns the interface
# texts into language/text.h (an offset name for every text) and
# language/text_rows.inc (the table's rows). Run at configure time; editing
# the JSON file configures again. A row without a name, an offset or a text
# in every language, or a name or offset given twice, stops the configure.
function(durovoz_generate_texts json out)
    file(READ "${json}" content)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}"
                 "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")

    string(JSON language_count LENGTH "${content}" languages)
    math(EXPR last_language "${language_count} - 1")
    set(codes)
    set(columns)
    foreach(i RANGE ${last_language})
        string(JSON code GET "${content}" languages ${i})
        list(APPEND codes ${code})
        list(APPEND columns "\"${code}\"")
    endforeach()
    list(JOIN columns ", " columns)

    string(JSON count LENGTH "${content}" texts)
    math(EXPR last "${count} - 1")
    set(names)
    set(offsets)
    set(enumerators "")
    set(rows "")
    foreach(i RANGE ${last})
        string(JSON name ERROR_VARIABLE error GET "${content}" texts ${i} name)
        string(JSON offset ERROR_VARIABLE error2 GET "${content}" texts ${i} offset)
        # An offset of 1000 or more would reach into the next language's ids.
        if(error OR error2 OR NOT name MATCHES "^[A-Z][A-Za-z0-9]*$"
           OR NOT offset MATCHES "^[1-9][0-9]?[0-9]?$")
            message(FATAL_ERROR "${json}: text ${i} needs a CamelCase name and an offset from 1 to 999")
        endif()
        if(name IN_LIST names OR offset IN_LIST offsets)
            message(FATAL_ERROR "${json}: ${name} = ${offset} is given twice")
        endif()
        list(APPEND names ${name})
        list(APPEND offsets ${offset})
        string(APPEND enumerators "    ${name} = ${offset},\n")
        set(texts "")
        foreach(code IN LISTS codes)
            string(JSON text ERROR_VARIABLE error GET "${content}" texts ${i} ${code})
            if(error)
                message(FATAL_ERROR "${json}: ${name} has no \"${code}\" text")
            endif()
            # A text is one line: the program joins the lines of a message itself.
            if(text MATCHES "[\r\n\t]")
                message(FATAL_ERROR "${json}: ${name}'s \"${code}\" text holds a control character")
            endif()
            string(REPLACE "\\" "\\\\" text "${text}")
            string(REPLACE "\"" "\\\"" text "${text}")
            string(APPEND texts " u\"${text}\"_s,")
        endforeach()
        string(APPEND rows "{${offset}, {${texts}}},\n")
    endforeach()

    cmake_path(GET json FILENAME source)
    set(banner "// Generated from ${source} by generate_texts.cmake: edit that file, not this one.")
    file(WRITE "${out}/language/text.h.new" "${banner}
#pragma once

#include <array>
#include <string_view>

// The offsets of the interface texts by name: text id = language base + offset.
namespace Text {
enum Offset : int {
${enumerators}};

// The languages of the table's columns, in column order.
inline constexpr std::array<std::string_view, ${language_count}> Columns{${columns}};
inline constexpr int Count = ${count};
} // namespace Text
")
    file(WRITE "${out}/language/text_rows.inc.new" "${banner}\n${rows}")
    # Rewritten only when changed, so that nothing builds again for nothing.
    foreach(file text.h text_rows.inc)
        configure_file("${out}/language/${file}.new" "${out}/language/${file}" COPYONLY)
    endforeach()
endfunction()
