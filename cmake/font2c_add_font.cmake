# font2c_add_font(<target> (FONT <font> [ORDER <order>] [LAYOUT <layout>]
#                 [SIZE <n>] [ROWS <first-last>] | FONT_FILE <file>)
#                 [OUTPUT_DIRECTORY <dir>] [HEADER <name.h>] [WRITABLE])
#
# At build time: builds the font file with font8 (or takes FONT_FILE as it
# is), converts it with font2c in OUTPUT_DIRECTORY, checks the result with
# font8 check, and compiles the font source files into <target>. With HEADER,
# also writes that C header beside them, declaring the arrays, the number of
# characters and font2c_glyph(), whose definition is compiled in too.
#
# The arrays are const, in read-only memory (flash on a microcontroller):
# each font source file, as font2c wrote it, is compiled through a wrapper
# (font2c_header.cmake says how). WRITABLE compiles the files themselves,
# their arrays writable, in RAM.
#
# font2c names its files and arrays font01.c/j_font01 whatever the font: a
# target takes one font, and two targets with fonts in one program collide.
#
# The build must know every file it writes when it is configured. The number
# of font source files comes from the size of FONT_FILE, or from
# `font8 build --count files` when font8 is a program that exists already (a
# package found by find_package). When font8 is built in the same build
# (add_subdirectory), it does not exist yet: the count then comes from ORDER
# alone, which must be jis0208, unicode:FIRST-LAST, encoding:FIRST-LAST or a
# code order.
# Either way, the build fails if font2c writes another number of files.

include("${CMAKE_CURRENT_LIST_DIR}/font2c_header.cmake")

function(font2c_add_font target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WRITABLE" "FONT;FONT_FILE;ORDER;LAYOUT;SIZE;ROWS;OUTPUT_DIRECTORY;HEADER"
                          "")
    _font2c_check_arguments(${target})
    get_property(font TARGET ${target} PROPERTY FONT2C_FONT)
    if(font)
        message(FATAL_ERROR "font2c_add_font: ${target} has a font already (${font}): "
                            "a second would define j_font01... again")
    endif()

    if(arg_FONT)
        cmake_path(ABSOLUTE_PATH arg_FONT BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE font)
    else()
        cmake_path(ABSOLUTE_PATH arg_FONT_FILE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
                   OUTPUT_VARIABLE font)
    endif()
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "font2c_add_font: ${font} does not exist")
    endif()
    if(DEFINED arg_FONT_FILE)
        _font2c_refuse_real_font("${font}")
    endif()
    set_property(TARGET ${target} PROPERTY FONT2C_FONT "${font}")
    cmake_path(GET font STEM font_name)
    if(NOT arg_OUTPUT_DIRECTORY)
        set(arg_OUTPUT_DIRECTORY "${target}_${font_name}")
    endif()
    cmake_path(ABSOLUTE_PATH arg_OUTPUT_DIRECTORY BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE
               OUTPUT_VARIABLE folder)

    set(build_options)
    foreach(option IN ITEMS ORDER LAYOUT SIZE ROWS)
        if(DEFINED arg_${option})
            string(TOLOWER ${option} name)
            list(APPEND build_options --${name} ${arg_${option}})
        endif()
    endforeach()
    _font2c_count_files(count "${font}" "${build_options}")

    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/font2c_${target}.stamp")
    set(driver_arguments -DFONT2C=$<TARGET_FILE:font2c::font2c> -DFOLDER=${folder} -DCOUNT=${count}
                         -DSTAMP=${stamp})
    if(TARGET font2c::font8)
        list(APPEND driver_arguments -DFONT8=$<TARGET_FILE:font2c::font8>)
        set(tools font2c::font2c font2c::font8)
    else()
        set(tools font2c::font2c)
    endif()
    # The step writes only the files that change, and touches the stamp: the
    # files are its by-products, so that an unchanged one compiles nothing.
    set(byproducts)
    set(sources)
    foreach(number RANGE 1 ${count})
        font2c_source_name(name ${number})
        list(APPEND byproducts "${folder}/${name}")
        if(arg_WRITABLE)
            list(APPEND sources "${folder}/${name}")
        else()
            font2c_readonly_name(wrapper ${name})
            list(APPEND byproducts "${folder}/${wrapper}")
            list(APPEND sources "${folder}/${wrapper}")
        endif()
    endforeach()
    if(NOT arg_WRITABLE)
        list(APPEND driver_arguments -DREADONLY=ON)
    endif()
    if(arg_FONT)
        list(JOIN build_options "|" options_text)
        list(APPEND driver_arguments -DFONT=${font} "-DBUILD_OPTIONS=${options_text}")
        set(font_file "${folder}/${font_name}.fnt")
        list(APPEND byproducts "${font_file}")
    else()
        set(font_file "${font}")
    endif()
    list(APPEND driver_arguments -DFONT_FILE=${font_file})
    if(arg_HEADER)
        list(APPEND driver_arguments -DHEADER=${arg_HEADER})
        list(APPEND byproducts "${folder}/${arg_HEADER}" "${folder}/font2c_glyph.c")
        list(APPEND sources "${folder}/${arg_HEADER}" "${folder}/font2c_glyph.c")
        target_include_directories(${target} PUBLIC "${folder}")
    endif()

    set(scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
    add_custom_command(
        OUTPUT "${stamp}"
        BYPRODUCTS ${byproducts}
        COMMAND ${CMAKE_COMMAND} ${driver_arguments} -P "${scripts}/font2c_build_font.cmake"
        DEPENDS "${font}" ${tools} "${scripts}/font2c_build_font.cmake"
                "${scripts}/font2c_header.cmake"
        COMMENT "font2c: ${font_name} into ${count} font source files"
        VERBATIM)
    # The stamp among the sources ties the step to the target.
    target_sources(${target} PRIVATE ${sources} "${stamp}")
endfunction()

# Exactly one of FONT and FONT_FILE; font8's options only with FONT.
macro(_font2c_check_arguments target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "font2c_add_font: no target ${target}")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "font2c_add_font: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if((DEFINED arg_FONT AND DEFINED arg_FONT_FILE) OR (NOT DEFINED arg_FONT AND NOT DEFINED arg_FONT_FILE))
        message(FATAL_ERROR "font2c_add_font: give either FONT or FONT_FILE")
    endif()
    foreach(option IN ITEMS ORDER LAYOUT SIZE ROWS)
        if(DEFINED arg_FONT_FILE AND DEFINED arg_${option})
            message(FATAL_ERROR "font2c_add_font: ${option} builds a FONT; FONT_FILE is taken as it is")
        endif()
    endforeach()
    if(DEFINED arg_FONT AND NOT TARGET font2c::font8)
        message(FATAL_ERROR "font2c_add_font: FONT needs font8, which this font2c was built without")
    endif()
    if(DEFINED arg_HEADER AND NOT arg_HEADER MATCHES "^[A-Za-z_][A-Za-z0-9_]*\\.h$")
        message(FATAL_ERROR "font2c_add_font: HEADER is a file name such as font.h")
    endif()
endmacro()

# font8's formats of real fonts, and PNG sheets, by their first bytes as hex
# digits: a FONT_FILE is raw characters of 8 bytes and has no header, so only
# these are refused, and FONT is named instead. font8 states them once
# (font8/inputs/input_kinds.cpp, with bdf_damage.cpp's is_bdf); these are
# theirs without the checks that need more than the first bytes but the
# TrueType 1.0 one, whose magic number a font's first glyph may well have.
function(_font2c_refuse_real_font font)
    set(signatures
        "a PSF1 console font=^36040[0-7]([0-9a-f][1-9a-f]|[1-9a-f]0)" # mode 0 to 7, glyphs not empty
        "a PSF2 console font=^72b54a86"
        "a BDF font=^5354415254464f4e54" # STARTFONT
        "a PCF font=^01666370" # \1fcp
        "a TrueType font=^74727565" # true
        "an OpenType font=^4f54544f" # OTTO
        "a TrueType collection=^74746366" # ttcf
        "a WOFF font=^774f4646" # wOFF
        "a WOFF2 font=^774f4632" # wOF2
        "gzip data (such as a .psf.gz or .pcf.gz font)=^1f8b08[0-1][0-9a-f]"
        "a PNG picture=^89504e470d0a1a0a")
    file(READ "${font}" start LIMIT 9 HEX) # STARTFONT is the longest
    set(kind "")
    foreach(entry IN LISTS signatures)
        string(FIND "${entry}" "=" equals)
        string(SUBSTRING "${entry}" 0 ${equals} name)
        math(EXPR equals "${equals} + 1")
        string(SUBSTRING "${entry}" ${equals} -1 signature)
        if(start MATCHES "${signature}")
            set(kind "${name}")
        endif()
    endforeach()
    set(word "([0-9a-f][0-9a-f][0-9a-f][0-9a-f])")
    if(kind STREQUAL "" AND start MATCHES "^00010000${word}${word}")
        # TrueType 1.0: a table count and the search range that goes with it.
        math(EXPR tables "0x${CMAKE_MATCH_1}")
        math(EXPR search_range "0x${CMAKE_MATCH_2}")
        set(power 1)
        while(power LESS_EQUAL tables)
            math(EXPR power "${power} * 2")
        endwhile()
        math(EXPR expected "16 * ${power} / 2")
        if(tables GREATER 0 AND search_range EQUAL expected)
            set(kind "a TrueType font")
        endif()
    endif()
    if(NOT kind STREQUAL "")
        message(FATAL_ERROR "font2c_add_font: ${font} is ${kind}, not a font file of 8 bytes a "
                            "character: give it as FONT, which font8 builds a font file of")
    endif()
endfunction()

# The number of font source files the font gives, known before the build;
# configuring again when the font (or the font8 that counts it) changes.
function(_font2c_count_files out font build_options)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${font}")
    if(NOT arg_FONT)
        file(SIZE "${font}" bytes)
        math(EXPR count "(${bytes} + 16383) / 16384")
    else()
        get_target_property(imported font2c::font8 IMPORTED)
        if(imported)
            _font2c_count_with_font8(count "${font}" "${build_options}")
        else()
            _font2c_count_from_order(count "${arg_ORDER}")
        endif()
    endif()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

function(_font2c_count_with_font8 out font build_options)
    get_target_property(font8 font2c::font8 LOCATION)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${font8}")
    execute_process(COMMAND "${font8}" build "${font}" --count files ${build_options}
                    OUTPUT_VARIABLE count ERROR_VARIABLE error RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "font2c_add_font: ${error}")
    endif()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

# font8 is not built yet: the orders whose count their range gives, and the
# code orders, whose sizes font8's build read from their table.
function(_font2c_count_from_order out order)
    get_property(code_orders GLOBAL PROPERTY FONT2C_CODE_ORDERS)
    set(characters "")
    foreach(entry IN LISTS code_orders)
        if(entry MATCHES "^([a-z0-9]+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL order)
            set(characters ${CMAKE_MATCH_2})
        endif()
    endforeach()
    if(NOT characters STREQUAL "")
    elseif(order STREQUAL "jis0208")
        set(characters 8836)
    elseif(order MATCHES "^(unicode|encoding):(0x[0-9A-Fa-f]+|[0-9]+)-(0x[0-9A-Fa-f]+|[0-9]+)$")
        math(EXPR characters "${CMAKE_MATCH_3} - ${CMAKE_MATCH_2} + 1")
    else()
        string(REGEX REPLACE "=[0-9]+" "" names "${code_orders}")
        string(REPLACE ";" ", " names "${names}")
        message(FATAL_ERROR "font2c_add_font: with font8 built in this same build, ORDER must be jis0208, "
                            "unicode:FIRST-LAST, encoding:FIRST-LAST or a code order (${names}), so that "
                            "the number of font source files is known before font8 exists (or use an "
                            "installed font2c package)")
    endif()
    math(EXPR count "(${characters} + 2047) / 2048")
    set(${out} ${count} PARENT_SCOPE)
endfunction()
