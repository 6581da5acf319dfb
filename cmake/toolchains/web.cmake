# WebAssembly, with Debian's emscripten: its own toolchain file, found where
# em-config says emscripten lives.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE FONT2C_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT EXISTS "${FONT2C_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
    message(FATAL_ERROR "emscripten not found: install its Debian package (.ci/packages.sh lists it)")
endif()
include(${FONT2C_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
# emscripten's JavaScript tools use Debian's node modules (acorn), which a
# node other than Debian's does not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
