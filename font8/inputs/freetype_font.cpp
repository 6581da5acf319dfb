#include "inputs/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/failure.h"
#include "inputs/cell_placement.h"
#include "inputs/input_kinds.h"

namespace font8 {

// font8.exe's FreeType and the web page's are built without Brotli: a WOFF2
// font is then refused for what it is, not as damaged.
#ifdef FT_CONFIG_OPTION_USE_BROTLI
constexpr bool FREETYPE_READS_WOFF2 = true;
#else
constexpr bool FREETYPE_READS_WOFF2 = false;
#endif
namespace {

// Beyond any glyph of a font that fits the cell, even with --rows: a glyph
// bitmap larger than this on either side is taken as damage, not drawn.
constexpr unsigned MAX_GLYPH_SIDE = 1024;

// Glyphs as one bit a pixel, hinted for it.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;

// 26.6 fixed point to whole pixels, rounded up: the box of a font at a size
// holds all of its ascent and descent.
std::int64_t ceil_pixels(FT_Pos value) {
    return value >= 0 ? (value + 63) / 64 : -(-value / 64);
}

std::int64_t round_pixels(FT_Pos value) {
    return ceil_pixels(value - 32);
}

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

bool has_prefix_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

class FreeTypeFont final : public InputFont {
public:
    FreeTypeFont(std::string path, std::string bytes, const SizeChoice& choice)
        : path_(std::move(path)), bytes_(std::move(bytes)) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw Failure(path_, "FreeType cannot start");
        library_.reset(library);
        open_face(0);
        if (choice.face && *choice.face >= faces_) {
            throw Failure(path_, "no face " + std::to_string(*choice.face) + ": " + faces_text() +
                                     (faces_ > 1 ? ", from 0 to " + std::to_string(faces_ - 1) : ", 0"));
        }
        if (choice.face.value_or(0) > 0) open_face(*choice.face);
        if (face_->num_glyphs < 0 || face_->num_fixed_sizes < 0 ||
            (face_->num_fixed_sizes > 0 && face_->available_sizes == nullptr)) {
            throw Failure(path_, "damaged font: negative counts");
        }
        select_size(choice);
        const FontBox box{size_, ceil_pixels(face_->size->metrics.ascender),
                          ceil_pixels(-face_->size->metrics.descender)};
        placement_.emplace(place_font(path_, box, choice.rows, sizes_found(),
                                      [this](RowTally& tally) { tally_glyphs(tally); }));
        const std::string_view format = FT_Get_Font_Format(face_.get());
        by_code_ = format == "BDF" || format == "PCF";
        // FreeType selects a Unicode map where there is one; a BDF or PCF
        // font of another registry has only its own encoding.
        if (face_->charmap == nullptr && face_->num_charmaps > 0 && face_->charmaps != nullptr)
            FT_Set_Charmap(face_.get(), face_->charmaps[0]);
        encoding_ = encoding_of_charmap();
        if (by_code_) codes_ = codes_of_bitmap_font();
    }

    bool has_unicode_map() override {
        return face_->charmap != nullptr && face_->charmap->encoding == FT_ENCODING_UNICODE;
    }

    std::optional<Cell> unicode_glyph(char32_t code_point) override {
        if (!has_unicode_map())
            throw Failure(path_, "has no Unicode character map, so only --order native or encoding applies");
        return coded_glyph(code_point);
    }

    FontEncoding encoding() override { return encoding_; }

    // The glyph of a code of the selected character map; index 0 is none.
    std::optional<Cell> coded_glyph(std::uint32_t code) override {
        if (face_->charmap == nullptr) return std::nullopt;
        const FT_UInt index = FT_Get_Char_Index(face_.get(), code);
        if (index == 0) return std::nullopt;
        return placed_once(index);
    }

    // BDF and PCF: by code, from 0 to the highest present; other fonts by
    // glyph index.
    NativeOrder native_order() override {
        if (!by_code_) return {static_cast<std::uint64_t>(face_->num_glyphs)};
        return codes_;
    }

    std::optional<Cell> native_glyph(std::uint32_t place) override {
        if (by_code_) return coded_glyph(place);
        if (place >= static_cast<std::uint64_t>(face_->num_glyphs)) return std::nullopt;
        return placed_once(place);
    }

    std::optional<SuggestedRows> suggested_rows() const override { return placement_->suggested_rows(); }

    std::vector<std::string> remarks() const override {
        if (faces_ < 2) return {};
        return {"face " + std::to_string(face_->face_index) + " taken of the " + std::to_string(faces_) +
                " in the collection; --face N picks another"};
    }

private:
    // A font FreeType cannot open is named by the format its first bytes
    // claim, if any: damaged rather than no font at all.
    void open_face(std::uint32_t index) {
        face_.reset();
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library_.get(), reinterpret_cast<const FT_Byte*>(bytes_.data()),
                               static_cast<FT_Long>(bytes_.size()), static_cast<FT_Long>(index),
                               &face) != 0) {
            const FontFormat* format = font_format_of(bytes_);
            if (format == nullptr) throw Failure(path_, "not a font (BDF, PCF, TrueType, OpenType or PSF)");
            if (!FREETYPE_READS_WOFF2 && std::string_view(format->name) == "WOFF2") {
                throw Failure(
                    path_,
                    "a WOFF2 font, which this font8 does not read: its FreeType is built without Brotli");
            }
            throw Failure(path_, "damaged " + std::string(format->name) + " font: FreeType cannot read it");
        }
        face_.reset(face);
        faces_ = static_cast<std::uint64_t>(std::max<FT_Long>(face_->num_faces, 1));
    }

    std::string faces_text() const {
        return faces_ > 1 ? "the collection has " + std::to_string(faces_) + " faces"
                          : "the font has one face";
    }

    // --size picks a strike of that size or renders outlines at it,
    // --outlines renders outlines at it whatever the strikes; otherwise the
    // largest strike no taller than the cell, or outlines at the largest
    // size whose ascender and descender fit the cell, or else the smallest
    // strike. Outlines below the font's smallest strike lose strokes: they
    // are refused but with --outlines.
    void select_size(const SizeChoice& choice) {
        const bool scalable = FT_IS_SCALABLE(face_.get());
        if (choice.outlines) {
            if (scalable && set_outline_size(*choice.size)) return;
            throw Failure(path_, "has no outlines (sizes: " + sizes_found() + ")");
        }
        if (choice.size) {
            if (select_strike_of_size(*choice.size)) return;
            if (scalable && set_outline_size(*choice.size)) return refuse_below_strikes();
            throw Failure(path_,
                          "no size " + std::to_string(*choice.size) + " (sizes: " + sizes_found() + ")");
        }
        if (select_fitting_strike()) return;
        if (scalable) {
            for (std::uint32_t size = CELL_PIXELS; size > 0; --size) {
                if (set_outline_size(size) && box_height() <= CELL_PIXELS) return refuse_below_strikes();
            }
            throw Failure(path_, "cannot be rendered to fit 8 pixels; --size N picks a size");
        }
        if (!select_smallest_strike()) throw Failure(path_, "has no sizes");
    }

    void refuse_below_strikes() const {
        const auto smallest = smallest_strike();
        if (!smallest || strike_size(*smallest) <= size_) return;
        const std::string strike = std::to_string(strike_size(*smallest));
        const std::string size = std::to_string(size_);
        throw Failure(path_, "its outlines at " + size + " pixels would lose strokes: its bitmaps start at " +
                                 strike + " (sizes: " + sizes_found() + "); --size " + strike +
                                 " with --rows FIRST-LAST takes that strike, --outlines " + size +
                                 " renders the outlines anyway");
    }

    bool select_strike_of_size(std::uint32_t size) {
        for (FT_Int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (strike_size(i) == size) return select_strike(i);
        }
        return false;
    }

    // The largest strike that fits the cell.
    bool select_fitting_strike() {
        std::optional<FT_Int> largest_fitting;
        for (FT_Int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (face_->available_sizes[i].height <= CELL_PIXELS &&
                (!largest_fitting || strike_size(i) > strike_size(*largest_fitting))) {
                largest_fitting = i;
            }
        }
        return largest_fitting && select_strike(*largest_fitting);
    }

    std::optional<FT_Int> smallest_strike() const {
        std::optional<FT_Int> smallest;
        for (FT_Int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (!smallest || strike_size(i) < strike_size(*smallest)) smallest = i;
        }
        return smallest;
    }

    bool select_smallest_strike() {
        const auto smallest = smallest_strike();
        return smallest && select_strike(*smallest);
    }

    bool select_strike(FT_Int index) {
        if (FT_Select_Size(face_.get(), index) != 0) return false;
        size_ = strike_size(index);
        return true;
    }

    bool set_outline_size(std::uint32_t size) {
        if (FT_Set_Pixel_Sizes(face_.get(), 0, size) != 0) return false;
        size_ = size;
        return true;
    }

    std::int64_t strike_size(FT_Int index) const {
        return round_pixels(face_->available_sizes[index].y_ppem);
    }

    std::int64_t box_height() const {
        return ceil_pixels(face_->size->metrics.ascender) + ceil_pixels(-face_->size->metrics.descender);
    }

    std::string sizes_found() const {
        std::string sizes;
        for (FT_Int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (i > 0) sizes += ", ";
            sizes += std::to_string(strike_size(i));
        }
        if (FT_IS_SCALABLE(face_.get())) sizes += sizes.empty() ? "any, as outlines" : " and any as outlines";
        return sizes;
    }

    // The registry of a BDF or PCF font tells JIS X 0208 codes.
    FontEncoding encoding_of_charmap() {
        if (has_unicode_map()) return FontEncoding::unicode;
        const char* charset_encoding = nullptr;
        const char* registry = nullptr;
        if (FT_Get_BDF_Charset_ID(face_.get(), &charset_encoding, &registry) == 0 && registry != nullptr &&
            has_prefix_ignoring_case(registry, "JISX0208")) {
            return FontEncoding::jis_x0208;
        }
        return FontEncoding::other;
    }

    // The codes of a BDF or PCF font, from 0 to the highest. Each of its
    // glyphs has one code at most, so a walk longer than the glyphs is
    // damage; FreeType keeps glyphs whose code it does not take (none, or
    // beyond 0x10FFFF) after a default glyph at index 0.
    NativeOrder codes_of_bitmap_font() {
        FT_UInt index = 0;
        std::optional<FT_ULong> highest;
        std::uint64_t codes = 0;
        const auto glyphs = static_cast<std::uint64_t>(face_->num_glyphs);
        for (FT_ULong code = FT_Get_First_Char(face_.get(), &index); index != 0;
             code = FT_Get_Next_Char(face_.get(), code, &index)) {
            if (++codes > glyphs) throw Failure(path_, "damaged font: more codes than glyphs");
            highest = std::max(highest.value_or(0), code);
        }
        // Saturates: a count that large is refused, not wrapped.
        const std::uint64_t places = highest ? std::min<std::uint64_t>(*highest, UINT32_MAX) + 1 : 0;
        return {places, true, glyphs > codes + 1 ? glyphs - codes - 1 : 0};
    }

    // A character map may give one glyph to many codes: each glyph is
    // placed once.
    Cell placed_once(FT_UInt index) {
        const auto [placed, added] = placed_.try_emplace(index);
        if (added) placed->second = glyph(index);
        return placed->second;
    }

    // Whether the glyph is small enough to draw, told from its outline or its
    // bitmap's metrics before FreeType renders or copies any pixel: a few
    // bytes of a font can ask for a bitmap of gigabytes.
    bool small_enough(FT_UInt index) {
        if (FT_Load_Glyph(face_.get(), index, LOAD_FLAGS | FT_LOAD_BITMAP_METRICS_ONLY) != 0) return false;
        const FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return slot->bitmap.rows <= MAX_GLYPH_SIDE && slot->bitmap.width <= MAX_GLYPH_SIDE;
        FT_BBox box{};
        FT_Outline_Get_CBox(&slot->outline, &box);
        constexpr std::int64_t MOST = std::int64_t{MAX_GLYPH_SIDE} * 64;  // in 26.6 fixed point
        return std::int64_t{box.xMax} - box.xMin <= MOST && std::int64_t{box.yMax} - box.yMin <= MOST;
    }

    // Renders the glyph and calls `visit(x, row)` for each of its pixels,
    // `row` rows below the baseline; false when FreeType cannot render it,
    // or renders it as no bitmap font8 draws.
    template <typename Visit>
    bool render(FT_UInt index, Visit visit) {
        if (!small_enough(index) || FT_Load_Glyph(face_.get(), index, LOAD_FLAGS | FT_LOAD_RENDER) != 0 ||
            !drawable(face_->glyph->bitmap)) {
            return false;
        }
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                if (pixel_set(bitmap, row, x))
                    visit(std::int64_t{slot->bitmap_left} + x, std::int64_t{y} - slot->bitmap_top);
            }
        }
        return true;
    }

    // The glyph's pixels placed in the cell.
    Cell glyph(FT_UInt index) {
        Cell cell;
        cell.unrenderable =
            !render(index, [&](std::int64_t x, std::int64_t row) { placement_->ink(cell, x, row); });
        return cell;
    }

    // Glyph 0 is no character: TrueType's .notdef, or the default glyph
    // that FreeType puts before a BDF font's own.
    void tally_glyphs(RowTally& tally) {
        for (FT_Long index = 1; index < face_->num_glyphs; ++index) {
            render(static_cast<FT_UInt>(index), [&](std::int64_t, std::int64_t row) { tally.ink(row); });
            tally.end_glyph();
        }
    }

    // A bitmap of one or eight bits a pixel whose rows hold its width, of a
    // size that a glyph of these fonts can have.
    static bool drawable(const FT_Bitmap& bitmap) {
        if (bitmap.rows == 0 || bitmap.width == 0) return true;
        if (bitmap.rows > MAX_GLYPH_SIDE || bitmap.width > MAX_GLYPH_SIDE || bitmap.buffer == nullptr)
            return false;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            return bitmap.pitch >= static_cast<int>((bitmap.width + 7) / 8);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return bitmap.pitch >= static_cast<int>(bitmap.width);
        return false;
    }

    static bool pixel_set(const FT_Bitmap& bitmap, const unsigned char* row, unsigned x) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80U >> (x % 8))) != 0;
        return row[x] >= 128;  // the darker half is ink
    }

    std::string path_;
    std::string bytes_;  // FreeType reads the face from here
    std::unique_ptr<FT_LibraryRec_, LibraryRelease> library_;
    std::unique_ptr<FT_FaceRec_, FaceRelease> face_;
    std::uint64_t faces_ = 1;  // of a collection
    std::int64_t size_ = 0;
    std::optional<CellPlacement> placement_;
    bool by_code_ = false;
    NativeOrder codes_;                         // of a BDF or PCF font
    std::unordered_map<FT_UInt, Cell> placed_;  // by glyph index
    FontEncoding encoding_ = FontEncoding::other;
};

}  // namespace

std::unique_ptr<InputFont> open_freetype_font(const std::string& path, std::string bytes,
                                              const SizeChoice& choice) {
    return std::make_unique<FreeTypeFont>(path, std::move(bytes), choice);
}

}  // namespace font8
