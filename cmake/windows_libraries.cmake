# font8.exe's FreeType and libpng: Debian 12's own source packages,
# cross-built as static libraries with this build's toolchain at configure
# time, into the build folder (cmake/debian_source_libraries.cmake). zlib is
# Debian's static libz.a for mingw-w64 (libz-mingw-w64-dev).

# zlib's static library, never its import library for zlib1.dll, in the
# libraries' builds as in font8.exe's.
set(FONT2C_THIRD_PARTY_OPTIONS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -DZLIB_USE_STATIC_LIBS=ON)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source_libraries.cmake)

font2c_debian_freetype()

# The bookworm suite names libpng 1.6.39: the newest entry of the index may
# be one whose .dsc the mirror no longer holds.
font2c_debian_library(libpng libpng1.6/bookworm
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)

# The libraries are searched in the install folder as in the mingw-w64 root;
# zlib's static library, as above.
list(APPEND CMAKE_FIND_ROOT_PATH ${FONT2C_THIRD_PARTY_PREFIX})
set(ZLIB_USE_STATIC_LIBS ON)

# The release archive: the licences of what font8.exe carries, beside the
# project's LICENSE. FreeType is used under its own licence (FTL), of the two
# it offers.
install(FILES ${FONT2C_freetype_SOURCE_DIR}/docs/FTL.TXT DESTINATION . RENAME LICENSE.FreeType.txt)
install(FILES ${FONT2C_libpng_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.libpng.txt)
install(FILES /usr/share/doc/libz-mingw-w64-dev/copyright DESTINATION . RENAME LICENSE.zlib.txt)
