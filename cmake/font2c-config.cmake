# The font2c package: the programs font2c::font2c and font2c::font8 (font8
# where it was built) and the function font2c_add_font. The same files serve
# an install prefix and a build tree.
include("${CMAKE_CURRENT_LIST_DIR}/font2c-targets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/font2c_add_font.cmake")
