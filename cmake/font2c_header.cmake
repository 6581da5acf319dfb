# The names and texts that font2c_add_font knows: font2c's names of font
# source files, the wrappers that compile them read-only, and the firmware's
# header and font2c_glyph.c. The header is C89 and C++ alike: comments in
# /* */, no type beyond C89's, extern "C".

# font2c's name of font source file `number`: font01.c, ..., font100.c.
function(font2c_source_name out number)
    if(number LESS 10)
        set(number 0${number})
    endif()
    set(${out} "font${number}.c" PARENT_SCOPE)
endfunction()

# The wrapper that compiles font source file `name` read-only.
function(font2c_readonly_name out name)
    set(${out} "readonly_${name}" PARENT_SCOPE)
endfunction()

# font2c defines `unsigned char j_font01[] = {...};`, writable, so that the
# array lands in RAM (.data, or .bss when all zero). The wrapper compiles the
# file unchanged with the keyword `unsigned` read as `const unsigned`: the
# array is then a const object, which the compiler places in .rodata (flash
# on a microcontroller). A macro named like a keyword is undefined only where
# a standard header is included while it is defined; the wrapper includes
# the header first (whose declarations the definition must then match, or
# the compiler stops) and the font source file, which includes nothing.
function(font2c_write_readonly_wrapper folder name header)
    font2c_readonly_name(wrapper "${name}")
    set(declaration "")
    if(header)
        set(declaration "#include \"${header}\" /* the definition must match its declaration */\n")
    endif()
    file(CONFIGURE OUTPUT "${folder}/${wrapper}" @ONLY CONTENT
"/* ${wrapper}: ${name}'s array, const so that it lies in read-only memory. Generated: do not edit. */
${declaration}#define unsigned const unsigned
#include \"${name}\"
#undef unsigned
")
endfunction()

# FOLDER/HEADER and FOLDER/font2c_glyph.c for `count` font source files
# holding `characters` whole characters, each array 2048 characters of 8
# bytes, declared const when `readonly` is true. Files that would not change
# are left as they are, so that what includes the header is not compiled
# again for nothing.
function(font2c_write_header folder header count characters readonly)
    set(qualifier "")
    if(readonly)
        set(qualifier "const ")
    endif()
    string(REGEX REPLACE "\\.h$" "" stem "${header}")
    string(TOUPPER "FONT2C_${stem}_H" guard)
    set(declarations "")
    set(arrays "")
    foreach(number RANGE 1 ${count})
        font2c_source_name(name ${number})
        string(REGEX REPLACE "^font([0-9]+)\\.c$" "j_font\\1" array "${name}")
        string(APPEND declarations "extern ${qualifier}unsigned char ${array}[];\n")
        string(APPEND arrays "    ${array},\n")
    endforeach()
    file(CONFIGURE OUTPUT "${folder}/${header}" @ONLY CONTENT
"/* ${header}: the font that font2c_add_font compiles in. Generated: do not edit. */
#ifndef ${guard}
#define ${guard}

#ifdef __cplusplus
extern \"C\" {
#endif

/* The arrays of the font source files, 2048 characters of 8 bytes each. */
${declarations}
/* Characters 0 to FONT2C_CHARACTERS - 1 are in the font. */
#define FONT2C_CHARACTERS ${characters}UL

/* The 8 bytes of character `code`, or a null pointer beyond the font. */
const unsigned char *font2c_glyph(unsigned long code);

#ifdef __cplusplus
}
#endif

#endif
")
    file(CONFIGURE OUTPUT "${folder}/font2c_glyph.c" @ONLY CONTENT
"/* font2c_glyph.c: the glyph lookup of ${header}. Generated: do not edit. */
#include \"${header}\"

static const unsigned char *const font2c_arrays[] = {
${arrays}};

const unsigned char *font2c_glyph(unsigned long code)
{
    if (code >= FONT2C_CHARACTERS) {
        return 0;
    }
    return font2c_arrays[code / 2048] + (code % 2048) * 8;
}
")
endfunction()
