# 32-bit Windows, font2c's home platform.
set(FONT2C_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
