# The web page's zlib, libpng, FreeType and minizip: Debian 12's own source
# packages, built with emscripten as static libraries at configure time,
# into the build folder (cmake/debian_source_libraries.cmake), with the
# options of font8.exe's.

# Exceptions stay C++ exceptions, thrown through the C libraries' callbacks
# as font8 throws them on every other system.
set(FONT2C_WEB_C_FLAGS "-fexceptions")
set(FONT2C_THIRD_PARTY_OPTIONS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_FLAGS=${FONT2C_WEB_C_FLAGS}" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_FIND_ROOT_PATH=${PROJECT_BINARY_DIR}/third_party/install -DZLIB_USE_STATIC_LIBS=ON)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source_libraries.cmake)

# zlib's own CMake build wants a win32/ folder that Debian's source lacks:
# its configure script builds it, run by emconfigure in a copy of the tree.
function(font2c_web_zlib)
    set(source_package zlib/bookworm)
    font2c_fetch_debian_source(${source_package} ${FONT2C_THIRD_PARTY_DIR}/sources/zlib tree)
    set(wanted "${source_package} configure --static ${FONT2C_WEB_C_FLAGS}")
    font2c_third_party_built(zlib "${wanted}" built)
    if(built)
        return()
    endif()
    message(STATUS "zlib: building Debian's ${source_package} with emscripten")
    set(build ${FONT2C_THIRD_PARTY_DIR}/build/zlib)
    file(REMOVE_RECURSE ${build})
    file(COPY ${tree}/ DESTINATION ${build})
    file(MAKE_DIRECTORY ${FONT2C_THIRD_PARTY_DIR}/logs)
    set(log ${FONT2C_THIRD_PARTY_DIR}/logs/zlib.log)
    font2c_third_party_step("configuring zlib" ${log}
        ${CMAKE_COMMAND} -E chdir ${build} env "CFLAGS=-O2 ${FONT2C_WEB_C_FLAGS}"
        emconfigure ./configure --static --prefix=${FONT2C_THIRD_PARTY_PREFIX})
    font2c_third_party_step("building zlib" ${log} emmake make -C ${build} -j2 install)
    file(WRITE ${FONT2C_THIRD_PARTY_DIR}/zlib.stamp "${wanted}")
endfunction()

font2c_web_zlib()
font2c_debian_library(libpng libpng1.6/bookworm
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
font2c_debian_freetype()

# minizip, which makes the page's zip of font source files: a few C files,
# compiled here.
font2c_fetch_debian_source(minizip/bookworm ${FONT2C_THIRD_PARTY_DIR}/sources/minizip minizip_tree)
set(FONT2C_minizip_SOURCE_DIR ${minizip_tree})

list(APPEND CMAKE_FIND_ROOT_PATH ${FONT2C_THIRD_PARTY_PREFIX})
set(ZLIB_USE_STATIC_LIBS ON)
