# Run by font2c_add_font's build step (cmake -P): the font file built by
# font8 (FONT, BUILD_OPTIONS split on "|") or taken as it is (FONT_FILE),
# converted by font2c into COUNT font source files, checked by font8 check
# where there is a font8, and put into FOLDER; with READONLY, the wrappers
# that compile them read-only; with HEADER, the header and font2c_glyph.c
# beside them. STAMP is touched last: the step's one output, whose time
# tells the build that the step ran.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/font2c_header.cmake")

function(run_step folder)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "font2c_add_font: ${command}: ${status}")
    endif()
endfunction()

# font2c writes into a scratch folder of its own; only the files that differ
# from FOLDER's are copied over, so that a font that gives the same font
# source files compiles nothing again.
set(scratch "${FOLDER}/font2c-scratch")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
if(DEFINED FONT)
    string(REPLACE "|" ";" options "${BUILD_OPTIONS}")
    run_step("${FOLDER}" "${FONT8}" build "${FONT}" -o "${FONT_FILE}" ${options})
endif()
run_step("${scratch}" "${FONT2C}" "${FONT_FILE}")

font2c_source_name(last ${COUNT})
math(EXPR beyond "${COUNT} + 1")
font2c_source_name(next ${beyond})
if(NOT EXISTS "${scratch}/${last}" OR EXISTS "${scratch}/${next}")
    message(FATAL_ERROR "font2c_add_font: font2c wrote another number of font source files than the "
                        "${COUNT} known when configuring: configure again")
endif()
if(DEFINED FONT8)
    run_step("${scratch}" "${FONT8}" check "${FONT_FILE}" "${scratch}")
endif()

set(names)
foreach(number RANGE 1 ${COUNT})
    font2c_source_name(name ${number})
    file(COPY_FILE "${scratch}/${name}" "${FOLDER}/${name}" ONLY_IF_DIFFERENT)
    list(APPEND names "${name}")
    if(READONLY)
        font2c_write_readonly_wrapper("${FOLDER}" "${name}" "${HEADER}")
        font2c_readonly_name(wrapper "${name}")
        list(APPEND names "${wrapper}")
    endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")

# Those of an earlier, larger font, and wrappers no longer compiled, go.
file(GLOB earlier RELATIVE "${FOLDER}" "${FOLDER}/*font[0-9][0-9]*.c")
foreach(name IN LISTS earlier)
    if(name MATCHES "^(readonly_)?font[0-9]+\\.c$" AND NOT name IN_LIST names)
        file(REMOVE "${FOLDER}/${name}")
    endif()
endforeach()

if(DEFINED HEADER)
    file(SIZE "${FONT_FILE}" bytes)
    math(EXPR characters "${bytes} / 8")
    font2c_write_header("${FOLDER}" "${HEADER}" ${COUNT} ${characters} "${READONLY}")
endif()
file(TOUCH "${STAMP}")
