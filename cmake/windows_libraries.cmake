# font8.exe's FreeType and libpng: Debian 12's own source packages, fetched
# with apt-get source (which applies Debian's patches) and cross-built as
# static libraries with this build's toolchain, at configure time, into
# ${PROJECT_BINARY_DIR}/third_party:
#
#   sources/NAME/   what apt-get source fetched and unpacked
#   build/NAME/     the library's own CMake build
#   install/        headers, static libraries and FreeType's CMake package
#   logs/           the output of each step
#   NAME.stamp      what was built: a second configure with the same options
#                   finds it there and builds nothing
#
# zlib is Debian's static libz.a for mingw-w64 (libz-mingw-w64-dev). Only
# Debian's mirror is reached, and only the first time.

set(FONT2C_THIRD_PARTY_DIR ${PROJECT_BINARY_DIR}/third_party)
set(FONT2C_THIRD_PARTY_PREFIX ${FONT2C_THIRD_PARTY_DIR}/install)

# Runs one step of the library build, its output in LOG; stops the
# configure with one line that names the log when the step fails.
function(font2c_third_party_step what log)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(failed)
        message(FATAL_ERROR "${what} failed (${failed}): see ${log}")
    endif()
endfunction()

# The unpacked source tree of SOURCE_PACKAGE (a name, or name/suite), fetched
# once into DIR.
function(font2c_fetch_debian_source source_package dir tree_var)
    if(NOT EXISTS ${dir}/fetched)
        file(REMOVE_RECURSE ${dir})
        file(MAKE_DIRECTORY ${dir})
        message(STATUS "Fetching Debian's source package ${source_package} into ${dir}")
        execute_process(COMMAND apt-get source --only-source ${source_package}
                        WORKING_DIRECTORY ${dir} RESULT_VARIABLE failed
                        OUTPUT_FILE ${dir}/apt-get-source.log ERROR_FILE ${dir}/apt-get-source.log)
        if(failed)
            message(FATAL_ERROR "apt-get source ${source_package} failed (see ${dir}/apt-get-source.log): "
                                "apt needs Debian's deb-src entries and dpkg-dev, which ./dev setup gives it")
        endif()
        file(TOUCH ${dir}/fetched)
    endif()
    file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${entry})
            set(${tree_var} ${entry} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "apt-get source ${source_package} left no source tree in ${dir}")
endfunction()

# Builds Debian's SOURCE_PACKAGE with the CMake options that follow and
# installs it into FONT2C_THIRD_PARTY_PREFIX, unless the same was built
# before; FONT2C_<NAME>_SOURCE_DIR names its source tree.
function(font2c_debian_library name source_package)
    font2c_fetch_debian_source(${source_package} ${FONT2C_THIRD_PARTY_DIR}/sources/${name} tree)
    set(FONT2C_${name}_SOURCE_DIR ${tree} PARENT_SCOPE)
    set(stamp ${FONT2C_THIRD_PARTY_DIR}/${name}.stamp)
    set(wanted "${source_package} ${CMAKE_TOOLCHAIN_FILE} ${ARGN}")
    if(EXISTS ${stamp})
        file(READ ${stamp} built)
        if(built STREQUAL wanted)
            return()
        endif()
    endif()
    string(TIMESTAMP started %s)
    message(STATUS "${name}: building Debian's ${source_package} for ${CMAKE_SYSTEM_PROCESSOR}")
    set(build ${FONT2C_THIRD_PARTY_DIR}/build/${name})
    file(REMOVE_RECURSE ${build})
    file(MAKE_DIRECTORY ${FONT2C_THIRD_PARTY_DIR}/logs)
    font2c_third_party_step("configuring ${name}" ${FONT2C_THIRD_PARTY_DIR}/logs/${name}-configure.log
        ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${CMAKE_GENERATOR}
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${FONT2C_THIRD_PARTY_PREFIX} -DZLIB_USE_STATIC_LIBS=ON ${ARGN})
    font2c_third_party_step("building ${name}" ${FONT2C_THIRD_PARTY_DIR}/logs/${name}-build.log
        ${CMAKE_COMMAND} --build ${build} --target install)
    file(WRITE ${stamp} "${wanted}")
    string(TIMESTAMP finished %s)
    math(EXPR seconds "${finished} - ${started}")
    message(STATUS "${name}: built in ${seconds} s from ${tree}")
endfunction()

# FreeType with zlib (gzip-compressed PCF fonts) and none of the other
# libraries it may use. Its error strings stay off, as in Debian's own
# build: font8 words its messages itself, the same on both systems.
font2c_debian_library(freetype freetype
    -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON)
# The bookworm suite names libpng 1.6.39: the newest entry of the index may
# be one whose .dsc the mirror no longer holds.
font2c_debian_library(libpng libpng1.6/bookworm
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)

# The libraries are searched in the install folder as in the mingw-w64 root;
# zlib's static library, never its import library for zlib1.dll.
list(APPEND CMAKE_FIND_ROOT_PATH ${FONT2C_THIRD_PARTY_PREFIX})
set(ZLIB_USE_STATIC_LIBS ON)

# The release archive: the licences of what font8.exe carries, beside the
# project's LICENSE. FreeType is used under its own licence (FTL), of the two
# it offers.
install(FILES ${FONT2C_freetype_SOURCE_DIR}/docs/FTL.TXT DESTINATION . RENAME LICENSE.FreeType.txt)
install(FILES ${FONT2C_libpng_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.libpng.txt)
install(FILES /usr/share/doc/libz-mingw-w64-dev/copyright DESTINATION . RENAME LICENSE.zlib.txt)
