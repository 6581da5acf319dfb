// Sheets that font8 drew, saved again as other programs save them, made here
// with libpng directly: the text chunk moved after the image data or stored
// compressed, two chunks that disagree, two tones with the gray gone, labels
// cropped off or edited, a wrong --from, a shift, and pages. Each reads back
// exactly the characters drawn, or is refused with its message.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "fake_system.h"
#include "sheet/sheet_reader.h"
#include "sheet/sheet_writer.h"

namespace font8 {
namespace {

using testing::FakeSystem;

// The geometry of the sheets drawn here, in units of SCALE pixels: 16
// columns (headers of one digit), labels of four digits. The left band is
// a margin, four label digits and a gap of 4: 37 units; the top band a
// margin, one header digit and a gap of 4: 13 units. Cell (r, c) starts at
// unit (38 + 9c, 14 + 9r); the header of column c at (38 + 9c, 1); label
// digit k of row r at (1 + 8k, 14 + 9r).
constexpr int SCALE = 2;
constexpr int COLUMNS = 16;
constexpr int LEFT_BAND = 37;
constexpr int TOP_BAND = 13;

// Gives units, not pixels; copy_block and fill_block do the multiplying by SCALE. The pitch of 9
// is the 8 units of a glyph and the one unit between cells: column 4 starts at 37 + 1 + 36 = 74,
// which is pixel 148.
int cell_x(int column) {
    return LEFT_BAND + 1 + 9 * column;
}
// Rows count from 0 here, while the reader's messages count them from 1: cell_y(0) = 14 is the
// place of "row 1", and cell_y(1) = 23 that of "row 2".
int cell_y(int row) {
    return TOP_BAND + 1 + 9 * row;
}

// A pseudo-random glyph for each code: any wrong byte shows.
Character character_of(std::uint32_t code) {
    Character character{code, {}, {}};
    // Unsigned arithmetic wraps at 32 bits, which is defined behavior, and the multiplier is odd,
    // so no two codes start from the same state.
    std::uint32_t state = code * 2654435761U + 12345U;
    for (std::uint8_t& row : character.rows) {
        state = state * 1103515245U + 12345U;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after a few
        // steps, which would give the rows a pattern.
        row = static_cast<std::uint8_t>(state >> 16);
    }
    return character;
}

std::vector<Character> characters_of(std::uint32_t first, std::uint32_t count) {
    std::vector<Character> characters;
    for (std::uint32_t i = 0; i < count; ++i) characters.push_back(character_of(first + i));
    return characters;
}

// A picture in 8-bit gray, and its text chunks.
struct Picture {
    int width = 0;
    int height = 0;
    // Row after row from the top, `width` bytes each with no padding; 0 is ink and 255 is paper.
    // Its size has to stay width * height, as at() and encode() index by that.
    std::vector<std::uint8_t> gray;
    std::vector<png_text> texts;  // pointing into `text_store`
    std::vector<std::string> text_store;

    // Checks no bounds: an x at or past the width lands in the next row, so callers keep to the
    // picture. The cast comes before the product, which is then computed in std::size_t rather
    // than int.
    std::uint8_t& at(int x, int y) { return gray[static_cast<std::size_t>(y) * width + x]; }
};

// libpng's write callback: the pointer it gets back is the std::string that encode() handed to
// png_set_write_fn, so the PNG grows in that string piece by piece.
void append_bytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// A string has nothing to flush, but the callback still has to be given: with a null one libpng
// falls back to its own flush, which takes the pointer for a std::FILE.
void flush_nothing(png_structp /*png*/) {}

// A place in bytes owned elsewhere: the string behind the view has to live until the decoding
// ends. `at` never passes bytes.size(), which the subtraction in read_bytes relies on.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
};

void read_bytes(png_structp png, png_bytep data, png_size_t size) {
    auto& reader = *static_cast<Reader*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding to `at`, so a huge size cannot wrap. png_error
    // does not return: it jumps to the setjmp in decode(), and nothing is copied from past the
    // end.
    if (size > reader.bytes.size() - reader.at) png_error(png, "short");
    std::copy_n(reader.bytes.data() + reader.at, size, data);
    reader.at += size;
}

// The gray pixels and the texts (keyword, text) of a gray PNG that font8 wrote.
Picture decode(std::string_view bytes, std::vector<std::pair<std::string, std::string>>& texts) {
    Picture picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{bytes};
    // libpng reports an error by jumping back here, so this stands before the first call that
    // reads. The failure recorded does not stop the test by itself; the caller goes on with what
    // is returned.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "cannot decode";
        return picture;
    }
    png_set_read_fn(png, &reader, read_bytes);
    // Reads up to the image data. This makes the size known before the pixels are allocated, and
    // collects the text chunks that stand before the image.
    png_read_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.gray.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // Rests on 8-bit gray without interlacing, as no conversion is asked for: one row then fills
    // exactly `width` bytes, the room there is from at(0, y) to the row's end.
    for (int y = 0; y < picture.height; ++y) png_read_row(png, &picture.at(0, y), nullptr);
    png_textp text = nullptr;
    // Since png_read_end is not called, this finds only texts placed before the image data. A
    // sheet whose chunk came later would leave `texts` without it, and the test stops at its check
    // that the chunk is not empty.
    const int count = png_get_text(png, info, &text, nullptr);
    // Copies into strings, because the array and its characters belong to `info` and go with it in
    // the destroy call below.
    for (int i = 0; i < count; ++i) texts.emplace_back(text[i].key, text[i].text);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

// Where the texts go, and how they are stored.
enum class Placement { before_image, after_image };

// encode() passes pointers into these strings to libpng, so the chunks have to stay alive and
// unchanged while it runs.
struct Chunk {
    std::string keyword;
    std::string text;
    // Picks the kind of chunk as well as the compression: PNG_TEXT_COMPRESSION_NONE writes tEXt,
    // PNG_TEXT_COMPRESSION_zTXt writes zTXt, and both PNG_ITXT values write iTXt.
    int compression;  // PNG_TEXT_COMPRESSION_NONE, _zTXt, PNG_ITXT_COMPRESSION_NONE or _zTXt
    Placement placement;
};

// Encodes `picture` at `bit_depth` (8, or 1 with a threshold at half), with `chunks`.
std::string encode(const Picture& picture, int bit_depth, const std::vector<Chunk>& chunks) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_text> before;
    std::vector<png_text> after;
    for (const Chunk& chunk : chunks) {
        // Zeroed first, so the language fields that an iTXt chunk also has are null, which libpng
        // takes as none given.
        png_text text{};
        text.compression = chunk.compression;
        // The casts only satisfy libpng's field types, which are not const. With no length given,
        // libpng measures the text up to its first zero byte.
        text.key = const_cast<png_charp>(chunk.keyword.c_str());
        text.text = const_cast<png_charp>(chunk.text.c_str());
        (chunk.placement == Placement::before_image ? before : after).push_back(text);
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode";
        return out;
    }
    png_set_write_fn(png, &out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 bit_depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Has to precede png_write_info, which writes the texts held in `info` ahead of the image
    // data.
    if (!before.empty()) png_set_text(png, info, before.data(), static_cast<int>(before.size()));
    png_write_info(png, info);
    // Rounds up to whole bytes: at one bit a width of 13 takes (13 + 7) / 8 = 2 bytes, and at 8
    // bits the result is the width itself.
    std::vector<png_byte> row((static_cast<std::size_t>(picture.width) * bit_depth + 7) / 8);
    for (int y = 0; y < picture.height; ++y) {
        // The one-bit branch only sets bits. Without clearing, paper from the row above would stay
        // where this row has ink.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t level = picture.gray[static_cast<std::size_t>(y) * picture.width + x];
            if (bit_depth == 8) {
                row[x] = level;
            } else if (level >= 128) {
                // The leftmost pixel is the highest bit, and a set bit is white: x = 10 sets 0x80
                // >> 2 = 0x20 in byte 1. Levels below 128 leave their bit clear, which is black,
                // so each gray becomes one of the two tones.
                row[x / 8] |= static_cast<png_byte>(0x80U >> (x % 8));
            }
        }
        png_write_row(png, row.data());
    }
    // A second info struct carries only the texts meant to follow the image; png_write_end writes
    // the texts of the struct it is given.
    png_infop end = png_create_info_struct(png);
    if (!after.empty()) png_set_text(png, end, after.data(), static_cast<int>(after.size()));
    png_write_end(png, end);
    // Goes before the write struct is destroyed, because this call needs that struct.
    png_destroy_info_struct(png, &end);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Copies the units of the block at unit (from_x, from_y), `size` units square, to unit (to_x, to_y).
void copy_block(Picture& picture, int from_x, int from_y, int to_x, int to_y, int size) {
    // Copies straight across without a buffer, so the two blocks must not overlap, or pixels
    // already overwritten could be read. The blocks the cases use lie apart, such as units 83 to
    // 90 and 65 to 72 of the header line.
    for (int y = 0; y < size * SCALE; ++y) {
        for (int x = 0; x < size * SCALE; ++x)
            picture.at(to_x * SCALE + x, to_y * SCALE + y) =
                picture.at(from_x * SCALE + x, from_y * SCALE + y);
    }
}

// Fills the block at unit (x, y), `size` units square, with `level`.
void fill_block(Picture& picture, int x, int y, int size, std::uint8_t level) {
    // The whole block has to lie inside the picture: one that passes the right edge would run on
    // into the next pixel row, and one below the last row would leave the array.
    for (int dy = 0; dy < size * SCALE; ++dy) {
        for (int dx = 0; dx < size * SCALE; ++dx) picture.at(x * SCALE + dx, y * SCALE + dy) = level;
    }
}

// Crops `left` units off the picture's left.
void crop_left(Picture& picture, int left) {
    // Builds a new picture, because a narrower row moves the index of nearly every pixel. The
    // height stays, so the column headers above the cells survive the crop.
    Picture cropped;
    cropped.width = picture.width - left * SCALE;
    cropped.height = picture.height;
    for (int y = 0; y < picture.height; ++y) {
        // Appending gives the right layout only because the loops go row by row and left to right
        // within each.
        for (int x = 0; x < cropped.width; ++x) cropped.gray.push_back(picture.at(x + left * SCALE, y));
    }
    picture = cropped;
}

// Shifts the picture `dx` pixels right, paper coming in at the left.
void shift_right(Picture& picture, int dx) {
    for (int y = 0; y < picture.height; ++y) {
        // Goes from right to left so that pixel x - dx is read before it is overwritten; the other
        // way, the first `dx` pixels would repeat across the row. The width stays, so the last
        // `dx` columns are lost.
        for (int x = picture.width - 1; x >= 0; --x) picture.at(x, y) = x >= dx ? picture.at(x - dx, y) : 255;
    }
}

struct Save {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::uint32_t from;  // the sheet's characters: `count` from `from`
    std::uint32_t count;
    // What the program does to the picture, and how it saves it: the
    // chunk's text given, the bit depth returned.
    std::function<int(Picture&, const std::string& chunk, std::vector<Chunk>& chunks)> save;
    // Applied to a fresh SheetGuess, so a case sets only what the user would have typed, and the
    // rest keeps its defaults.
    std::function<void(SheetGuess&)> options;        // those given to build
    // Compared as a whole, so a change of wording in the reader fails the case. When it is set,
    // the note below is not looked at.
    const char* refusal;                             // none: read back exactly
    // Checked in both directions: a case that leaves it out also demands that the reader reports
    // no cropped labels.
    std::optional<const char*> note = std::nullopt;  // said when the labels are cropped off
};

// The chunk list of a case starts empty, so a save that never calls this one stands for a program
// that dropped the font8 chunk.
void keep_chunk(const std::string& chunk, std::vector<Chunk>& chunks, int compression, Placement placement) {
    chunks.push_back({"font8", chunk, compression, placement});
}

// Leaves the guess as built: the reader has to get scale, columns and codes from the saved file
// alone.
void no_options(SheetGuess& /*guess*/) {}

// The scale and columns the sheets here are drawn with, for cases that lose the chunk. The first
// code and the count are left out on purpose; cases that need them add them.
void options_sheet_took(SheetGuess& guess) {
    guess.scale = SCALE;
    guess.columns = COLUMNS;
}

class SheetSaved : public ::testing::TestWithParam<Save> {};

// The path of each case: draw the characters, decode the PNG to pixels and chunk text, let `save`
// alter both, encode the result, and read it with the options. The end is either the refusal or a
// comparison with the characters drawn.
TEST_P(SheetSaved, ReadsBackExactlyOrIsRefused) {
    const Save& save = GetParam();
    FakeSystem system;
    SheetLayout layout;
    layout.scale = SCALE;
    layout.columns = COLUMNS;
    const std::vector<Character> drawn = characters_of(save.from, save.count);
    // The 8 says that the last character holds all its bytes. The PNG lands in system.outputs
    // under the path given, where the next lines fetch it.
    write_sheet(system, {{"font.fnt", drawn, 8}}, layout, "s.png");
    std::vector<std::pair<std::string, std::string>> texts;
    Picture picture = decode(system.outputs.at("s.png"), texts);
    std::string chunk;
    for (const auto& [keyword, text] : texts) {
        if (keyword == "font8") chunk = text;
    }
    // Stops here when the sheet has no font8 text: cases that keep the chunk would otherwise save
    // an empty one and fail for an unrelated reason.
    ASSERT_FALSE(chunk.empty());
    std::vector<Chunk> chunks;
    // Has to run before encode(), as it changes the picture and fills `chunks` as well as giving
    // the bit depth.
    const int bit_depth = save.save(picture, chunk, chunks);
    SheetGuess guess;
    save.options(guess);
    const std::string saved = encode(picture, bit_depth, chunks);
    if (save.refusal != nullptr) {
        // Only a Failure counts as a refusal. Another exception leaves the test body and
        // GoogleTest reports it as a failure.
        try {
            read_sheet_bytes(saved, guess, "s.png");
            ADD_FAILURE() << "read, where it should be refused: " << save.refusal;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), "s.png");
            EXPECT_EQ(std::string(failure.what()), save.refusal);
        }
        return;
    }
    const SheetContents read = read_sheet_bytes(saved, guess, "s.png");
    // Fatal, as input 0 is used next; the same holds for the size check below, which guards the
    // indexing in the loop.
    ASSERT_EQ(read.inputs.size(), 1U);
    const std::vector<Character>& characters = read.inputs[0].characters;
    ASSERT_EQ(characters.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(characters[i].code, drawn[i].code) << i;
        EXPECT_EQ(characters[i].rows, drawn[i].rows) << "character " << drawn[i].code;
    }
    // The expected note is turned into a std::string so that the texts are compared and not the
    // addresses of two character arrays.
    EXPECT_EQ(read.codes_without_labels, save.note ? std::optional<std::string>(*save.note) : std::nullopt);
}

// 16 characters from 0x30 fill one row; 20 from 0x30 leave 12 empty places in the second.
INSTANTIATE_TEST_SUITE_P(
    SheetReader, SheetSaved,
    ::testing::
        Values(Save{"ChunkAfterTheImage", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Nothing but the place of the chunk changes, so a reader that stops
                        // looking for texts at the image data would fail here.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::after_image);
                        return 8;
                    },
                    no_options, nullptr},
               Save{"CompressedChunkAfterTheImage", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_zTXt, Placement::after_image);
                        return 8;
                    },
                    no_options, nullptr},
               Save{"InternationalChunk", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        keep_chunk(chunk, chunks, PNG_ITXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options, nullptr},
               Save{"CompressedInternationalChunkAfterTheImage", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        keep_chunk(chunk, chunks, PNG_ITXT_COMPRESSION_zTXt, Placement::after_image);
                        return 8;
                    },
                    no_options, nullptr},
               Save{
                   "TwoChunksThatDisagree", 0x30, 20,
                   [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                       // The first copy is true to the sheet and the second is altered, so only a
                       // reader that looks at both places notices the conflict.
                       keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                       std::string other = chunk;
                       // 48 is 0x30 in decimal and 20 the count of this case, so the altered copy
                       // claims 16 characters. If the text were not found, replace would throw
                       // std::out_of_range and the test would fail rather than pass unnoticed.
                       other.replace(other.find("input 48 20"), 11, "input 48 16");
                       // Another kind of chunk in another place, so that the message can tell the
                       // two apart by name and position.
                       keep_chunk(other, chunks, PNG_ITXT_COMPRESSION_NONE, Placement::after_image);
                       return 8;
                   },
                   no_options,
                   "its tEXt font8 chunk before the image data and its iTXt font8 chunk after the image data "
                   "disagree: a program changed one of them; remove the other"},
               Save{"ChunkOfAnotherVersion", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Swaps only the first line, up to its line break, and keeps the rest, so
                        // the refusal can come from nothing but the version.
                        keep_chunk("version 9\n" + chunk.substr(chunk.find('\n') + 1), chunks,
                                   PNG_TEXT_COMPRESSION_zTXt, Placement::after_image);
                        return 8;
                    },
                    no_options,
                    "its zTXt font8 chunk after the image data is not one that this font8 reads: its "
                    "\"version 9\" is "
                    "not a version this font8 reads (1 to 2)"},
               Save{"TwoTonesWithTheChunk", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // One bit a pixel loses the gray grid, but the chunk still tells the
                        // count, so the end of the last row does not have to be seen.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::after_image);
                        return 1;
                    },
                    no_options, nullptr},
               Save{"TwoTonesWithoutTheChunk", 0x30, 20,
                    [](Picture&, const std::string&, std::vector<Chunk>&) { return 1; }, options_sheet_took,
                    "its grid is gone (saved in two tones?), and without its font8 chunk where the "
                    "characters of row 2 "
                    "end is unknown: give build the --count that sheet took"},
               Save{"TwoTonesWithoutTheChunkWithTheCount", 0x30, 20,
                    [](Picture&, const std::string&, std::vector<Chunk>&) { return 1; },
                    [](SheetGuess& guess) {
                        options_sheet_took(guess);
                        // Replaces what the grid would have shown: of 20 characters 16 fill row 1,
                        // so row 2 ends after 4.
                        guess.count = 20;
                    },
                    nullptr},
               Save{"WithoutTheChunkTheLabelsGiveTheCodes", 0x30, 20,
                    [](Picture&, const std::string&, std::vector<Chunk>&) { return 8; }, options_sheet_took,
                    nullptr},
               Save{"WithoutTheChunkAWrongFrom", 0x30, 20,
                    [](Picture&, const std::string&, std::vector<Chunk>&) { return 8; },
                    [](SheetGuess& guess) {
                        options_sheet_took(guess);
                        // The sheet was drawn from 0x30, so its first label contradicts this
                        // option, and the reader has to refuse rather than pick one of them.
                        guess.from = 0x40;
                    },
                    "the label of row 1 names 0x0030 where --from puts 0x0040: the labels tell where the "
                    "characters "
                    "belong"},
               Save{"LabelsInAnotherOrdersForm", 0x30, 20,
                    [](Picture&, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Picture and chunk stay as drawn; only the naming of codes in the options
                        // is at odds with the labels.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    [](SheetGuess& guess) { guess.names = CodeNames::jis0208; },
                    "the label of row 1 \"0030\" is a hexadecimal code, and --order names codes by JIS row "
                    "and cell: the "
                    "sheet was drawn in another order"},
               Save{"LabelCroppedWithTheChunk", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Takes off 37 units, which is 74 pixels: margin, label digits and gap.
                        // What remains begins with the one unit before the first cell.
                        crop_left(picture, LEFT_BAND);
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options, nullptr,
                    "its labels are cropped off: the codes are those its font8 chunk tells"},
               Save{"LabelCroppedWithoutTheChunk", 0x30, 20,
                    [](Picture& picture, const std::string&, std::vector<Chunk>&) {
                        crop_left(picture, LEFT_BAND);
                        return 8;
                    },
                    [](SheetGuess& guess) {
                        options_sheet_took(guess);
                        // With labels and chunk both gone nothing in the picture tells a code, so
                        // the first one has to come from here.
                        guess.from = 0x30;
                    },
                    nullptr,
                    "its labels and its font8 chunk are gone: the codes are those the options tell (--from, "
                    "--first)"},
               Save{"LabelEditedToAnotherCode", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Row 1's label "0030" becomes "0040": the header of column 4 drawn over its third
                        // digit.
                        copy_block(picture, cell_x(4), 1, 1 + 8 * 2, cell_y(0), 8);
                        // The chunk still starts at 0x30 while the label now says 0x40: two
                        // sources for the same code, and neither wins silently.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options,
                    "the label of row 1 names 0x0040 where its font8 chunk puts 0x0030: the labels tell "
                    "where the "
                    "characters belong"},
               Save{"LabelEditedWithoutTheChunk", 0x30, 16,
                    [](Picture& picture, const std::string&, std::vector<Chunk>&) {
                        // The same edit as in the case before, from unit (74, 1) to (17, 14), but
                        // here the label is checked against --from, as no chunk is kept. The 16
                        // characters, 0x30 to 0x3F, fill the only row.
                        copy_block(picture, cell_x(4), 1, 1 + 8 * 2, cell_y(0), 8);
                        return 8;
                    },
                    [](SheetGuess& guess) {
                        options_sheet_took(guess);
                        guess.from = 0x30;
                    },
                    "the label of row 1 names 0x0040 where --from puts 0x0030: the labels tell where the "
                    "characters "
                    "belong"},
               Save{"LabelDrawnOver", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // A cell's glyph over the label's first digit.
                        copy_block(picture, cell_x(0), cell_y(0), 1, cell_y(0), 8);
                        // The glyph is pseudo-random and matches no digit, so the label cannot be
                        // read as another code. The message counts symbols from 1.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options, "the label of row 1 is not font8's own digits: its symbol 1 is drawn over"},
               Save{"HeaderEdited", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Moves the "5" from unit 83 to unit 65. Columns count from 0 in the
                        // message, unlike rows, so cell_x(3) is its "column 3".
                        copy_block(picture, cell_x(5), 1, cell_x(3), 1, 8);
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options,
                    "the header of column 3 reads \"5\" where font8 draws \"3\": the sheet is not drawn with "
                    "16 columns "
                    "as it seems, or its headers are edited"},
               Save{"Shifted", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // In pixels, not units: 3 is no multiple of the scale of 2, so the picture
                        // is off by one unit and a half.
                        shift_right(picture, 3);
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 8;
                    },
                    no_options,
                    "the sheet is shifted off its grid by 3 pixels right and 0 pixels down from where font8 "
                    "drew it: "
                    "move it back"},
               Save{"InkInAnEmptyPlaceOfATwoToneSave", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // Code 0x44 would be column 4 of row 2, past the sheet's last character.
                        fill_block(picture, cell_x(4), cell_y(1), 8, 0);
                        // The count of 20 in the chunk ends the sheet at 0x43, as 0x30 + 19 =
                        // 0x43. The next place, 0x30 + 16 + 4 = 0x44, is the one just filled with
                        // ink.
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 1;
                    },
                    no_options,
                    "pixel (0, 0) of the place of code 0x0044, after the last character of its row, is "
                    "drawn: a sheet "
                    "holds no more characters than it was drawn with"},
               Save{"PaperInAnEmptyPlaceOfATwoToneSave", 0x30, 20,
                    [](Picture& picture, const std::string& chunk, std::vector<Chunk>& chunks) {
                        // The same place filled with paper instead: a blank place holds no
                        // character, so the sheet reads back as if it had not been touched.
                        fill_block(picture, cell_x(4), cell_y(1), 8, 255);
                        keep_chunk(chunk, chunks, PNG_TEXT_COMPRESSION_NONE, Placement::before_image);
                        return 1;
                    },
                    no_options, nullptr}),
    [](const ::testing::TestParamInfo<Save>& info) { return std::string(info.param.name); });

// A sheet taller than a page is drawn on pages of whole rows, each read back alone.
TEST(SheetPages, EachReadsBackAloneAndAllTogetherAreTheSheet) {
    FakeSystem system;
    SheetLayout layout;
    // One column at scale 1 makes each character a row 9 pixels high: 2000 of them take 18000
    // pixels, more than the 16000 a page may have, hence two pages.
    layout.scale = 1;
    layout.columns = 1;
    const std::vector<Character> drawn = characters_of(0, 2000);
    const std::vector<SheetPage> pages = write_sheet(system, {{"font.fnt", drawn, 3}}, layout, "plane.png");
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0].path, "plane-01.png");
    EXPECT_EQ(pages[1].path, "plane-02.png");
    // The name given serves only as the pattern for the page names; no file of that name is
    // written.
    EXPECT_EQ(system.outputs.count("plane.png"), 0U);
    std::vector<Character> read;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const SheetContents contents =
            read_sheet_bytes(system.outputs.at(pages[page].path), {}, pages[page].path);
        ASSERT_EQ(contents.inputs.size(), 1U);
        const std::vector<Character>& characters = contents.inputs[0].characters;
        EXPECT_EQ(characters.front().code, pages[page].first_code);
        EXPECT_EQ(characters.back().code, pages[page].last_code);
        // Only the last page holds the partial last character.
        EXPECT_EQ(contents.inputs[0].last_bytes, page + 1 == pages.size() ? 3U : 8U);
        // Appended in page order, so the final comparison also shows that no character is lost or
        // repeated where one page ends and the next begins.
        read.insert(read.end(), characters.begin(), characters.end());
    }
    ASSERT_EQ(read.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(read[i].code, drawn[i].code);
        EXPECT_EQ(read[i].rows, drawn[i].rows) << i;
    }
}

TEST(SheetPages, NeedAFileNotStandardOutput) {
    FakeSystem system;
    SheetLayout layout;
    layout.scale = 1;
    layout.columns = 1;
    try {
        // The same 2000 characters that need two pages above, now sent to "-", which stands for
        // standard output.
        write_sheet(system, {{"font.fnt", characters_of(0, 2000), 8}}, layout, "-");
        ADD_FAILURE() << "pages written to standard output";
    } catch (const Failure& failure) {
        EXPECT_EQ(
            std::string(failure.what()),
            "the sheet takes 2 pages of at most 16000 pixels a side, which standard output cannot hold: "
            "name a file with -o");
    }
    // The refusal comes before any page is written, so not even the first one is left behind.
    EXPECT_TRUE(system.outputs.empty());
}

}  // namespace
}  // namespace font8
