#include "freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <string_view>

#include "failure.h"

namespace font8 {
namespace {

constexpr int CELL_PIXELS = 8;

// 26.6 fixed point to whole pixels, rounded down.
int floor_pixels(FT_Pos value) {
    return static_cast<int>(value >= 0 ? value / 64 : -((-value + 63) / 64));
}

// The sizes of a font's bitmap strikes, for the error that none is 8 pixels.
std::string strike_sizes(FT_Face face) {
    std::string sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (i > 0) sizes += ", ";
        sizes += std::to_string(floor_pixels(face->available_sizes[i].y_ppem + 32));
    }
    return sizes;
}

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

class FreeTypeFont final : public InputFont {
public:
    FreeTypeFont(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw Failure(path_, "FreeType cannot start");
        library_.reset(library);
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                               static_cast<FT_Long>(bytes_.size()), 0, &face) != 0) {
            throw Failure(path_, "not a font (BDF, PCF, TrueType, OpenType or PSF)");
        }
        face_.reset(face);
        if (FT_Set_Pixel_Sizes(face_.get(), 0, CELL_PIXELS) != 0) {
            throw Failure(path_, FT_IS_SCALABLE(face_.get())
                                     ? std::string("cannot be scaled to 8 pixels")
                                     : "no 8-pixel size (bitmap sizes: " + strike_sizes(face_.get()) + ")");
        }
        ascender_ = floor_pixels(face_->size->metrics.ascender);
        const std::string_view format = FT_Get_Font_Format(face_.get());
        by_encoding_ = format == "BDF" || format == "PCF";
        // FreeType selects a Unicode map where there is one; a BDF or PCF
        // font of another registry has only its own encoding.
        if (face_->charmap == nullptr && face_->num_charmaps > 0)
            FT_Set_Charmap(face_.get(), face_->charmaps[0]);
    }

    std::optional<Cell> unicode_glyph(char32_t code_point) override {
        if (face_->charmap == nullptr || face_->charmap->encoding != FT_ENCODING_UNICODE) {
            throw Failure(path_, "has no Unicode character map, so only --order native applies");
        }
        return glyph_of_code(code_point);
    }

    // BDF and PCF: by encoding, from 0 to the highest present; other fonts
    // by glyph index.
    std::uint32_t native_count() override {
        if (!by_encoding_) return static_cast<std::uint32_t>(face_->num_glyphs);
        FT_UInt index = 0;
        FT_ULong highest = 0;
        bool any = false;
        for (FT_ULong code = FT_Get_First_Char(face_.get(), &index); index != 0;
             code = FT_Get_Next_Char(face_.get(), code, &index)) {
            highest = code;
            any = true;
        }
        return any ? static_cast<std::uint32_t>(highest + 1) : 0;
    }

    std::optional<Cell> native_glyph(std::uint32_t place) override {
        return by_encoding_ ? glyph_of_code(place) : glyph(place);
    }

private:
    // The glyph of a code of the selected character map; index 0 is none.
    std::optional<Cell> glyph_of_code(FT_ULong code) {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), code);
        if (index == 0) return std::nullopt;
        return glyph(index);
    }

    // The glyph at its own offsets from the cell's top left corner, which
    // lies on the ascender line.
    Cell glyph(FT_UInt index) {
        if (FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) !=
            0) {
            throw Failure(path_, "glyph " + std::to_string(index) + " cannot be rendered");
        }
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Cell cell;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                if (!pixel_set(bitmap, row, x)) continue;
                const int cell_x = slot->bitmap_left + static_cast<int>(x);
                const int cell_y = ascender_ - slot->bitmap_top + static_cast<int>(y);
                if (cell_x < 0 || cell_x >= CELL_PIXELS || cell_y < 0 || cell_y >= CELL_PIXELS) {
                    cell.cut = true;
                } else {
                    cell.rows[static_cast<std::size_t>(cell_y)] |= static_cast<std::uint8_t>(0x80 >> cell_x);
                }
            }
        }
        return cell;
    }

    bool pixel_set(const FT_Bitmap& bitmap, const unsigned char* row, unsigned x) const {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) != 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;  // the darker half is ink
        throw Failure(path_, "a glyph in colour, which font8 does not draw");
    }

    std::string path_;
    std::string bytes_;  // FreeType reads the face from here
    std::unique_ptr<FT_LibraryRec_, LibraryRelease> library_;
    std::unique_ptr<FT_FaceRec_, FaceRelease> face_;
    int ascender_ = 0;
    bool by_encoding_ = false;
};

}  // namespace

std::unique_ptr<InputFont> open_freetype_font(const std::string& path, std::string bytes) {
    return std::make_unique<FreeTypeFont>(path, std::move(bytes));
}

}  // namespace font8
