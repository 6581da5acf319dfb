// What font8's tool tests share: the executables run in scratch folders, the
// fixtures and the fonts Debian ships, the glyphs of tiny.bdf, and decoded
// sheets.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "font8_process.h"
#include "sheet_geometry.h"
#include "test_support.h"
#include "tool_runner.h"

// Sanitizers slow down the programs they build and add memory of their own:
// the tests' time and memory budgets grow by BUDGET_FACTOR under them.
#if defined(__SANITIZE_ADDRESS__)
#define FONT8_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define FONT8_TESTS_SANITIZED 1
#endif
#endif

namespace font8::testing {

#ifdef FONT8_TESTS_SANITIZED
// AddressSanitizer's own memory in a font8 run is some 60 MiB, whatever the
// input: what the budgets look for (growth with the input) shows beside it.
inline constexpr int BUDGET_FACTOR = 6;
#else
inline constexpr int BUDGET_FACTOR = 1;
#endif

// A budget of processor seconds for a run of font8. Under Wine, a run's
// time includes Wine's own start, a second and more under qemu-i386 for the
// 32-bit build: there the budgets are eight times as long. (Its memory is
// mostly Wine's, and the memory budgets are not checked there.)
inline double seconds_budget(double seconds) {
    constexpr int WINE_FACTOR = 8;
    return seconds * BUDGET_FACTOR * (font8_is_windows_build() ? WINE_FACTOR : 1);
}

// font2c's test support, which every tool test uses.
using font2c::testing::file_names;
using font2c::testing::font_bytes;
using font2c::testing::NameFromWhat;
using font2c::testing::read_file;
using font2c::testing::ScratchDir;
using font2c::testing::ToolRun;
using font2c::testing::write_file;

// The fixtures in the source tree, and the PCF ones made at build time.
std::filesystem::path fixture(const std::string& name);
std::filesystem::path pcf_fixture(const std::string& name);

// A file of a Debian package that the tests read.
struct DebianFont {
    std::filesystem::path path;
    const char* package;
};

extern const DebianFont MISAKI_GOTHIC;
extern const DebianFont LAT15_VGA8;
extern const DebianFont LAT15_TERMINUS14;
extern const DebianFont LAT15_TERMINUS16;
extern const DebianFont UNI2_VGA8;
extern const DebianFont DEJAVU_SANS_MONO;

// Why a test that reads `font` cannot run, naming the package to install;
// none when the font is there.
std::optional<std::string> missing(const DebianFont& font);

ToolRun font2c_in(const std::filesystem::path& dir, const std::vector<std::string>& args);

// The summary of a successful build: its first line, and the line naming
// the characters cut when there are any (up to five codes, then how many
// more).
std::string summary(const std::string& file, int written, int missing,
                    const std::vector<std::string>& cut = {});
// A character's code as the summary names it: "0x0046".
std::string code_name(std::size_t code);

std::string glyph_bytes(const Glyph& glyph);
// Pixel (x, y) of a glyph in the rows layout.
bool pixel(const Glyph& glyph, int x, int y);

// The glyphs of tiny.bdf in the cell, as the placement rule puts them.
extern const std::map<char32_t, Glyph> TINY_BDF;

// The font file that the order "unicode:FIRST-LAST" gives of tiny.bdf.
std::string tiny_font(char32_t first, char32_t last);

// A PNG file in 8-bit gray; 0 x 0 when it cannot be read.
Picture decode_png(const std::filesystem::path& path);
// A PNG file stored in colour, in colour; 0 x 0 when it cannot be read or is stored in gray.
ColourPicture decode_colour_png(const std::filesystem::path& path);

// How a paint program might save a sheet again.
// `transparent_paper`: gray and alpha, every light pixel black and wholly
// transparent, which shows white only when composited on white.
enum class PngForm { gray, gray_alpha, rgb, rgba, palette, gray16, interlaced, transparent_paper };

// Writes `picture` as a PNG of `form` with libpng, every gray level g as
// (g, g, g) in colour, opaque but for `transparent_paper`; with a tEXt "font8" chunk of `font8_text`
// when it is given. False when libpng fails.
bool save_png(const std::filesystem::path& path, const Picture& picture, PngForm form,
              const std::optional<std::string>& font8_text = std::nullopt);

// The text of a PNG's "font8" chunk; none when it has none.
std::optional<std::string> font8_chunk(const std::filesystem::path& path);

// The glyphs of a font file: the partial last character made whole with zeros.
std::vector<Glyph> glyphs_of(const std::string& font);

}  // namespace font8::testing
