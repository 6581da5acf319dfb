/*
 * Makes the values that font8's output is compared with, and reads its pictures back for the
 * comparison. tiny_font joins the glyphs of TINY_BDF into the bytes of a font file, while summary
 * spells the report expected on standard error. decode_png turns a sheet into gray pixels, which
 * shows then matches against a glyph, pixel by pixel. The paths of fixtures and system fonts come
 * from here too, and missing tells whether such a font is installed.
 */
#include "font8_test_support.h"

#include <cstdio>

#include <png.h>

namespace font8::testing {

namespace fs = std::filesystem;
using font2c::testing::run_tool;
using font2c::testing::Tool;

const DebianFont MISAKI_GOTHIC{"/usr/share/fonts/truetype/misaki/misaki_gothic.ttf", "fonts-misaki"};
const DebianFont LAT15_VGA8{"/usr/share/consolefonts/Lat15-VGA8.psf.gz", "console-setup-linux"};
const DebianFont DEJAVU_SANS_MONO{"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core"};
const DebianFont LAT15_TERMINUS14{"/usr/share/consolefonts/Lat15-Terminus14.psf.gz", "console-setup-linux"};

fs::path fixture(const std::string& name) {
    return fs::path(FONT8_TEST_DIR) / "fixtures" / name;
}

fs::path pcf_fixture(const std::string& name) {
    return fs::path(FONT8_PCF_DIR) / name;
}

// Empty when the font is there; otherwise the text names both the path and the package to install.
std::optional<std::string> missing(const DebianFont& font) {
    if (fs::exists(font.path)) return std::nullopt;
    return font.path.string() + " is missing: install the Debian package " + font.package;
}

ToolRun font2c_in(const fs::path& dir, const std::vector<std::string>& args) {
    static const Tool font2c{FONT2C_EXE, ""};
    return run_tool(dir, args, font2c);
}

// Only a count of 1 drops the plural: "1 character", but "0 characters".
std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string summary(const std::string& file, int written, int missing, const std::vector<std::string>& cut) {
    std::string text = "font8: " + file + ": " + counted(static_cast<std::size_t>(written), "character") +
                       " written, " + std::to_string(missing) + " missing, " + std::to_string(cut.size()) +
                       " cut\n";
    if (cut.empty()) return text;
    std::string named;
    // At most five names are listed and the rest are counted: seven cut characters give five names
    // and " and 2 more".
    for (std::size_t i = 0; i < cut.size() && i < 5; ++i) named += (i == 0 ? "" : ", ") + cut[i];
    if (cut.size() > 5) named += " and " + std::to_string(cut.size() - 5) + " more";
    return text + "font8: " + file + ": " + counted(cut.size(), "character") +
           " lost pixels outside the cell: " + named + "\n";
}

std::string code_name(std::size_t code) {
    // Pads to four digits but never shortens to four: 0x20 gives "0x0020" and 0x12345 gives
    // "0x12345".
    char name[16];
    std::snprintf(name, sizeof name, "0x%04zX", code);
    return name;
}

std::string glyph_bytes(const Glyph& glyph) {
    return {glyph.begin(), glyph.end()};
}

bool pixel(const Glyph& glyph, int x, int y) {
    // Bit 7 is the leftmost pixel, so x = 0 shifts by 7; x and y must both lie in 0 to 7.
    return (glyph[static_cast<std::size_t>(y)] >> (7 - x) & 1) != 0;
}

// The top row on the ascender line 7 pixels above the baseline, each glyph at
// its own offsets, what falls outside dropped.
const std::map<char32_t, Glyph> TINY_BDF = {
    {U'!', {0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18, 0x00}},
    {U'A', {0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x00}},
    {U'g', {0x00, 0x00, 0x00, 0x3C, 0x42, 0x42, 0x3E, 0x02}},        // its last row hangs below: cut
    {U'\u00C5', {0x28, 0x10, 0x28, 0x44, 0xFE, 0x82, 0x82, 0x00}},   // its top row sticks out: cut
    {U'\u2588', {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},   // 9 pixels wide: cut
    {U'\u3042', {0x20, 0xFC, 0x20, 0x7C, 0xAA, 0xB2, 0x64, 0x00}}};  // JIS row 4, cell 2

std::string tiny_font(char32_t first, char32_t last) {
    std::string font;
    for (char32_t code_point = first; code_point <= last; ++code_point) {
        const auto glyph = TINY_BDF.find(code_point);
        // A code point without a glyph still takes eight zero bytes, which keeps the glyph of code
        // point c at offset (c - first) * 8.
        font += glyph == TINY_BDF.end() ? std::string(8, '\0') : glyph_bytes(glyph->second);
    }
    return font;
}

std::uint8_t Picture::at(int x, int y) const {
    return gray[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

Picture decode_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    image.format = PNG_FORMAT_GRAY;
    picture.gray.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.gray.data(), 0, nullptr) == 0) return picture;
    // The size is set only after the pixels are read, so a failed decode does not report the size
    // of the image.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

::testing::AssertionResult shows(const Picture& picture, int scale, int x, int y, const Glyph& glyph) {
    // Here x and y count units of scale pixels, and the whole cell must lie inside the picture,
    // because at indexes without a range check. At scale 3, px 23 belongs to glyph column 7.
    for (int py = 0; py < 8 * scale; ++py) {
        for (int px = 0; px < 8 * scale; ++px) {
            const std::uint8_t expected = pixel(glyph, px / scale, py / scale) ? 0 : 255;
            if (picture.at(x * scale + px, y * scale + py) != expected) {
                return ::testing::AssertionFailure()
                       << "pixel " << px << "," << py << " of the cell at unit " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace font8::testing
