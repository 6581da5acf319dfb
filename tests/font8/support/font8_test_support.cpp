/*
 * Gives the tests both what font8 should produce and the means to look at what it did. Expected
 * summaries and font bytes are composed independently here, from the arguments and the glyph
 * table. Sheets are decoded through libpng's simplified API, while writing them in other forms and
 * reading their text chunk use its classic API, whose errors come back through setjmp. Readers
 * report failure by an empty result, not by an exception, so callers must check the result.
 */
#include "font8_test_support.h"

#include <algorithm>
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
const DebianFont LAT15_TERMINUS16{"/usr/share/consolefonts/Lat15-Terminus16.psf.gz", "console-setup-linux"};
const DebianFont UNI2_VGA8{"/usr/share/consolefonts/Uni2-VGA8.psf.gz", "console-setup-linux"};

fs::path fixture(const std::string& name) {
    return fs::path(FONT8_TEST_DIR) / "fixtures" / name;
}

fs::path pcf_fixture(const std::string& name) {
    return fs::path(FONT8_PCF_DIR) / name;
}

std::optional<std::string> missing(const DebianFont& font) {
    if (fs::exists(font.path)) return std::nullopt;
    return font.path.string() + " is missing: install the Debian package " + font.package;
}

ToolRun font2c_in(const fs::path& dir, const std::vector<std::string>& args) {
    static const Tool font2c{FONT2C_EXE, ""};
    return run_tool(dir, args, font2c);
}

// Only a count of 1 is singular: 0 gives "0 characters".
std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// `cut` holds code names already formatted. With seven of them, the second line names the first
// five and ends in "and 2 more"; with none, there is no second line.
std::string summary(const std::string& file, int written, int missing, const std::vector<std::string>& cut) {
    std::string text = "font8: " + file + ": " + counted(static_cast<std::size_t>(written), "character") +
                       " written, " + std::to_string(missing) + " missing, " + std::to_string(cut.size()) +
                       " cut\n";
    if (cut.empty()) return text;
    std::string named;
    for (std::size_t i = 0; i < cut.size() && i < 5; ++i) named += (i == 0 ? "" : ", ") + cut[i];
    if (cut.size() > 5) named += " and " + std::to_string(cut.size() - 5) + " more";
    return text + "font8: " + file + ": " + counted(cut.size(), "character") +
           " lost pixels outside the cell: " + named + "\n";
}

std::string code_name(std::size_t code) {
    char name[16];
    // Four digits are the least, not the most: 0x46 gives "0x0046" and 0x1F600 gives "0x1F600".
    std::snprintf(name, sizeof name, "0x%04zX", code);
    return name;
}

std::string glyph_bytes(const Glyph& glyph) {
    return {glyph.begin(), glyph.end()};
}

bool pixel(const Glyph& glyph, int x, int y) {
    // Bit 7 is the leftmost pixel. The top row of 'A' is 0x10, so x = 3 shifts it by 4 and finds
    // the one pixel set.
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

// Both ends are included. A code point without a glyph still takes its 8 bytes, all zero, so that
// later characters keep their places: '!' to '#' gives 24 bytes, the last 16 of them zero.
std::string tiny_font(char32_t first, char32_t last) {
    std::string font;
    for (char32_t code_point = first; code_point <= last; ++code_point) {
        const auto glyph = TINY_BDF.find(code_point);
        font += glyph == TINY_BDF.end() ? std::string(8, '\0') : glyph_bytes(glyph->second);
    }
    return font;
}

Picture decode_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    // Asks libpng to convert whatever the file stores. It must come before PNG_IMAGE_SIZE, which
    // computes the buffer from this format.
    image.format = PNG_FORMAT_GRAY;
    picture.gray.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.gray.data(), 0, nullptr) == 0) return picture;
    // The size is set only once the pixels are read, so a failure at either step leaves it 0 x 0,
    // even if `gray` has already been resized.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

ColourPicture decode_colour_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ColourPicture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    // Until it is overwritten below, `format` tells how the file itself is stored; afterwards a
    // gray file could no longer be told from a coloured one.
    if ((image.format & PNG_FORMAT_FLAG_COLOR) == 0) {
        // Leaving without png_image_finish_read, which would release the reader's state, means
        // releasing it here.
        png_image_free(&image);
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return picture;
    for (std::size_t at = 0; at + 2 < bytes.size(); at += 3)
        picture.pixels.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

std::vector<Glyph> glyphs_of(const std::string& font) {
    // Rounded up: 17 bytes give three glyphs, the last with one byte of the font and seven zeros
    // from the vector's initial values.
    std::vector<Glyph> glyphs((font.size() + 7) / 8);
    for (std::size_t at = 0; at < font.size(); ++at)
        glyphs[at / 8][at % 8] = static_cast<std::uint8_t>(font[at]);
    return glyphs;
}

namespace {

struct PngFormat {
    int color_type;
    int bit_depth;
    int interlace;
    int channels;  // in the rows handed to libpng: gray (1 or 2 with alpha) or colour (3 or 4)
};

// The two gray and alpha forms share a format and differ only in the samples that row_in writes.
// Plain gray leaves the switch for the return at the end.
PngFormat format_of(PngForm form) {
    switch (form) {
        case PngForm::gray_alpha:
        case PngForm::transparent_paper:
            return {PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 2};
        case PngForm::rgb:
            return {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 3};
        case PngForm::rgba:
            return {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, 4};
        case PngForm::palette:
            return {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 1};
        case PngForm::gray16:
            return {PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, 1};
        case PngForm::interlaced:
            return {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_ADAM7, 1};
        case PngForm::gray:
            break;
    }
    return {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 1};
}

// Row `y` of the picture in `format`: 16-bit samples big-endian, alpha opaque.
std::vector<std::uint8_t> row_in(const Picture& picture, int y, const PngFormat& format, bool clear_paper) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t gray = picture.at(x, y);
        // Only level 255 counts as paper. The two zeros are one gray and one alpha sample, so
        // `clear_paper` needs a format of 2 channels.
        if (clear_paper && gray == 255) {
            row.insert(row.end(), {0, 0});
            continue;
        }
        const int colours = format.channels >= 3 ? 3 : 1;
        for (int c = 0; c < colours; ++c) {
            row.push_back(gray);
            // The same byte twice scales 8 bits to 16 exactly: 0x80 becomes 0x8080, and 255
            // becomes 65535.
            if (format.bit_depth == 16) row.push_back(gray);
        }
        if (format.channels == 2 || format.channels == 4) row.push_back(255);
    }
    return row;
}

bool write_png_file(png_structp png, png_infop info, std::FILE* file, const Picture& picture,
                    const PngFormat& format, bool clear_paper, png_text* text) {
    // An error in a libpng call below jumps back here, and the function returns false; the caller
    // still owns `png`, `info` and `file` and releases them.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 format.bit_depth, format.color_type, format.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        // Entry i holds level 255 - i, and the rows are turned into indexes the same way: level
        // 200 is written as index 55, whose entry is 200. A reader that took indexes for levels
        // would see the picture inverted.
        const auto level = static_cast<png_byte>(255 - i);  // in another order than the levels
        palette[static_cast<std::size_t>(i)] = {level, level, level};
    }
    if (format.color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 256);
    if (text != nullptr) png_set_text(png, info, text, 1);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // 7 for Adam7, otherwise 1. Every pass is handed all the rows in full, and libpng picks the
    // pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < picture.height; ++y) {
            std::vector<std::uint8_t> row = row_in(picture, y, format, clear_paper);
            if (format.color_type == PNG_COLOR_TYPE_PALETTE) {
                std::transform(row.begin(), row.end(), row.begin(),
                               [](std::uint8_t index) { return static_cast<std::uint8_t>(255 - index); });
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool save_png(const fs::path& path, const Picture& picture, PngForm form,
              const std::optional<std::string>& font8_text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    // libpng's text fields are not const, hence the casts; the chunk is passed on only when
    // `font8_text` is given.
    text.key = const_cast<png_charp>("font8");
    text.text = const_cast<png_charp>(font8_text ? font8_text->c_str() : "");
    const bool written = write_png_file(png, info, file, picture, format_of(form),
                                        form == PngForm::transparent_paper, font8_text ? &text : nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even after a failed write; its own failure,
    // such as a last flush that does not fit on the disk, counts too.
    return std::fclose(file) == 0 && written;
}

std::optional<std::string> font8_chunk(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::optional<std::string> found;
    // After a libpng error the block is skipped or left, and the cleanup below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Reads up to the image data only, so a text chunk placed after the pixels is not found.
        png_read_info(png, info);
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count; ++i) {
            // The loop does not stop at a match: of several "font8" chunks, the last one is
            // returned.
            if (std::string_view(texts[i].key) == "font8")
                found = std::string(texts[i].text, texts[i].text_length);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return found;
}

}  // namespace font8::testing
