# The fuzz build's FreeType: Debian 12's own source package, built with the
# fuzzer's coverage instrumentation and sanitizers (the preset's
# CMAKE_CXX_FLAGS) by the C compiler of the same clang, at configure time,
# into the build folder (cmake/debian_source_libraries.cmake). libFuzzer
# then sees the edges that an input reaches in FreeType's BDF, PCF, TrueType
# and collection readers, not only in font8, and the sanitizers check
# FreeType's own reads and writes. libpng and zlib stay Debian's shared
# libraries, uninstrumented: font8 checks a sheet's PNG chunks and inflates
# gzip data itself before either library sees them.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (CMAKE_CXX_COMPILER=clang++), not ${CMAKE_CXX_COMPILER_ID}")
endif()
# clang++ and clang are the same program: the C compiler beside the C++ one.
get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
get_filename_component(compiler_name ${CMAKE_CXX_COMPILER} NAME)
string(REPLACE "clang++" "clang" c_compiler_name ${compiler_name})
find_program(FONT2C_FUZZ_C_COMPILER ${c_compiler_name} HINTS ${compiler_dir} NO_DEFAULT_PATH REQUIRED)

set(FONT2C_THIRD_PARTY_OPTIONS -DCMAKE_C_COMPILER=${FONT2C_FUZZ_C_COMPILER} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    "-DCMAKE_C_FLAGS=${CMAKE_CXX_FLAGS}" -DBUILD_SHARED_LIBS=OFF)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source_libraries.cmake)
font2c_debian_freetype()

# FreeType's own package, from the build folder alone, never the system's:
# its target carries zlib, which FindFreetype's does not.
find_package(freetype CONFIG REQUIRED PATHS ${FONT2C_THIRD_PARTY_PREFIX} NO_DEFAULT_PATH)
add_library(Freetype::Freetype ALIAS freetype)
