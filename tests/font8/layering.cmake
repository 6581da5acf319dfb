# font8's dependency rule, checked on every source: each folder includes
# only from the folders below it, and only system/ reaches the platform.
#
#   core      failure, byte order, names and limits of files, paths
#   system    the System seam and its POSIX, Windows and in-memory (web) sides
#   orders    code orders and their tables
#   inputs    the table of input kinds and every reader of an input
#   sheet     the sheet's format: drawn and read back
#   views     show and diff on a terminal
#   building  font files made of fonts, sheets and font source files
#   check     font source files compared with what font2c makes
#   cli       the command line: words into requests, usage
#   commands  each command's flow
#   font8_main.cpp  dispatches to commands
#
# Run as: cmake -DFONT8_SOURCE_DIR=<font8 folder> -P layering.cmake
set(allowed_core core)
set(allowed_system core system)
set(allowed_orders core orders)
set(allowed_inputs core system orders inputs)
set(allowed_sheet core system orders inputs sheet)
set(allowed_views core orders inputs views)
set(allowed_building core system orders inputs sheet building)
set(allowed_check core system orders inputs check)
set(allowed_cli core orders inputs sheet views building check cli)
set(allowed_commands core system orders inputs sheet views building check cli commands)
set(allowed_main system core cli commands)
# The platform's own headers, and font2c's sides of it.
set(platform_headers "<windows\\.h>|<unistd\\.h>|<fcntl\\.h>|<signal\\.h>|<io\\.h>|<sys/|\"platform_posix\\.h\"|\"platform_windows\\.h\"|\"platform_memory\\.h\"")

file(GLOB_RECURSE sources RELATIVE ${FONT8_SOURCE_DIR} ${FONT8_SOURCE_DIR}/*.cpp ${FONT8_SOURCE_DIR}/*.h)
set(faults "")
foreach(source IN LISTS sources)
    if(source STREQUAL "font8_main.cpp")
        set(folder main)
    else()
        string(REGEX REPLACE "/.*" "" folder "${source}")
    endif()
    if(NOT DEFINED allowed_${folder})
        string(APPEND faults "  ${source}: in a folder that the dependency rule does not name\n")
        continue()
    endif()
    file(STRINGS ${FONT8_SOURCE_DIR}/${source} includes REGEX "^#include ")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include \"([a-z_]+)/")
            list(FIND allowed_${folder} ${CMAKE_MATCH_1} at)
            if(at EQUAL -1)
                string(APPEND faults "  ${source}: ${line}: ${folder} may not use ${CMAKE_MATCH_1}\n")
            endif()
        endif()
        if(line MATCHES "${platform_headers}" AND NOT source MATCHES "^system/system_(posix|windows|memory|web)\\.(cpp|h)$")
            string(APPEND faults "  ${source}: ${line}: only system/ reaches the platform\n")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "font8's dependency rule broken:\n${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "font8's dependency rule holds in its ${checked} sources")
