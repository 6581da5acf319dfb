# Run by font2c_add_font's build step (cmake -P): the font file built by
# font8 (FONT, BUILD_OPTIONS split on "|") or taken as it is (FONT_FILE),
# converted by font2c in FOLDER into COUNT font source files, checked by font8
# check where there is a font8, and, with HEADER, the header and
# font2c_glyph.c beside them.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/font2c_header.cmake")

function(run_step)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "font2c_add_font: ${command}: ${status}")
    endif()
endfunction()

file(MAKE_DIRECTORY "${FOLDER}")
# font2c leaves files of higher numbers alone: those of an earlier, larger
# font go first, so that what font8 check sees is this conversion alone.
file(GLOB earlier "${FOLDER}/font[0-9][0-9]*.c")
if(earlier)
    file(REMOVE ${earlier})
endif()
if(DEFINED FONT)
    string(REPLACE "|" ";" options "${BUILD_OPTIONS}")
    run_step("${FONT8}" build "${FONT}" -o "${FONT_FILE}" ${options})
endif()
run_step("${FONT2C}" "${FONT_FILE}")

font2c_source_name(last ${COUNT})
math(EXPR beyond "${COUNT} + 1")
font2c_source_name(next ${beyond})
if(NOT EXISTS "${FOLDER}/${last}" OR EXISTS "${FOLDER}/${next}")
    message(FATAL_ERROR "font2c_add_font: font2c wrote another number of font source files than the "
                        "${COUNT} known when configuring: configure again")
endif()
if(DEFINED FONT8)
    run_step("${FONT8}" check "${FONT_FILE}" "${FOLDER}")
endif()
if(DEFINED HEADER)
    file(SIZE "${FONT_FILE}" bytes)
    math(EXPR characters "${bytes} / 8")
    font2c_write_header("${FOLDER}" "${HEADER}" ${COUNT} ${characters})
endif()
