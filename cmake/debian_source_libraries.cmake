# Libraries built from Debian 12's own source packages, fetched with
# apt-get source (which applies Debian's patches) and built as static
# libraries at configure time, into ${PROJECT_BINARY_DIR}/third_party:
#
#   sources/NAME/   what apt-get source fetched and unpacked
#   build/NAME/     the library's own CMake build
#   install/        headers, static libraries and the libraries' CMake packages
#   logs/           the output of each step
#   NAME.stamp      what was built: a second configure with the same options
#                   finds it there and builds nothing
#
# Only Debian's mirror is reached, and only the first time. Used by the
# Windows builds (cmake/windows_libraries.cmake: font8.exe's FreeType and
# libpng) and by the fuzz build (cmake/fuzz_libraries.cmake: FreeType
# instrumented as the fuzzer is).
#
# The including file sets FONT2C_THIRD_PARTY_OPTIONS first: the CMake
# options that every library of its build is configured with (toolchain,
# compilers, flags, build type).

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

# Whether NAME was built as WANTED says (its source package and options):
# then a second configure builds nothing.
function(font2c_third_party_built name wanted result_var)
    set(${result_var} FALSE PARENT_SCOPE)
    set(stamp ${FONT2C_THIRD_PARTY_DIR}/${name}.stamp)
    if(EXISTS ${stamp})
        file(READ ${stamp} built)
        if(built STREQUAL wanted)
            set(${result_var} TRUE PARENT_SCOPE)
        endif()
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

# Builds Debian's SOURCE_PACKAGE with FONT2C_THIRD_PARTY_OPTIONS and the
# CMake options that follow, and installs it into FONT2C_THIRD_PARTY_PREFIX,
# unless the same was built before; FONT2C_<NAME>_SOURCE_DIR names its
# source tree.
function(font2c_debian_library name source_package)
    font2c_fetch_debian_source(${source_package} ${FONT2C_THIRD_PARTY_DIR}/sources/${name} tree)
    set(FONT2C_${name}_SOURCE_DIR ${tree} PARENT_SCOPE)
    set(options ${FONT2C_THIRD_PARTY_OPTIONS} ${ARGN})
    set(wanted "${source_package} ${options}")
    font2c_third_party_built(${name} "${wanted}" built)
    if(built)
        return()
    endif()
    string(TIMESTAMP started %s)
    message(STATUS "${name}: building Debian's ${source_package} for ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}")
    set(build ${FONT2C_THIRD_PARTY_DIR}/build/${name})
    file(REMOVE_RECURSE ${build})
    file(MAKE_DIRECTORY ${FONT2C_THIRD_PARTY_DIR}/logs)
    font2c_third_party_step("configuring ${name}" ${FONT2C_THIRD_PARTY_DIR}/logs/${name}-configure.log
        ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${CMAKE_GENERATOR}
        -DCMAKE_INSTALL_PREFIX=${FONT2C_THIRD_PARTY_PREFIX} ${options})
    font2c_third_party_step("building ${name}" ${FONT2C_THIRD_PARTY_DIR}/logs/${name}-build.log
        ${CMAKE_COMMAND} --build ${build} --target install)
    file(WRITE ${FONT2C_THIRD_PARTY_DIR}/${name}.stamp "${wanted}")
    string(TIMESTAMP finished %s)
    math(EXPR seconds "${finished} - ${started}")
    message(STATUS "${name}: built in ${seconds} s from ${tree}")
endfunction()

# FreeType with zlib (gzip-compressed PCF fonts and WOFF) and none of the
# other libraries it may use: BDF, PCF, TrueType, collections and Debian's
# other drivers, as font8.exe carries them. Its error strings stay off, as
# in Debian's own build: font8 words its messages itself, the same on every
# system.
function(font2c_debian_freetype)
    font2c_debian_library(freetype freetype
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON)
    set(FONT2C_freetype_SOURCE_DIR ${FONT2C_freetype_SOURCE_DIR} PARENT_SCOPE)
endfunction()
