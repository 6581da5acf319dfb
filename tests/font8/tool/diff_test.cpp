// font8 diff: two fonts of any kind that sheet and build read, compared
// character by character, with cmp's exit statuses.
#include <gtest/gtest.h>

#include <cstddef>

#include <filesystem>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// A font file, its font source files in src/ and its sheet, all of the same font.
class Font8Diff : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir_ / "font.fnt", font_);
        fs::create_directory(dir_ / "src");
        ASSERT_EQ(font2c_in(dir_ / "src", {"../font.fnt"}).exit_status, 0);
        ASSERT_EQ(run_font8(dir_.path(), {"sheet", "font.fnt", "-o", "sheet.png"}).exit_status, 0);
    }

    ToolRun diff(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"diff"};
        all.insert(all.end(), args.begin(), args.end());
        return run_font8(dir_.path(), all);
    }

    ScratchDir dir_;
    const std::string font_ = font_bytes(16384 + 8 * 30 + 5, 12);
};

// With --sheet too: a sheet of no change is not written at all.
TEST_F(Font8Diff, OfOneFontInEveryFormIsNone) {
    const std::vector<std::pair<std::string, std::string>> pairs = {{"font.fnt", "src"},
                                                                    {"src/font01.c", "sheet.png"},
                                                                    {"sheet.png", "font.fnt"},
                                                                    {"font.fnt", "font.fnt"}};
    const std::vector<std::string> names_before = file_names(dir_.path());
    for (const auto& [a, b] : pairs) {
        for (const std::vector<std::string>& sheet :
             {std::vector<std::string>{}, {"--sheet", "changes.png"}}) {
            std::vector<std::string> args = {a, b};
            args.insert(args.end(), sheet.begin(), sheet.end());
            const ToolRun run = diff(args);
            EXPECT_EQ(run.exit_status, 0) << a << " " << b << ": " << run.error_output;
            EXPECT_EQ(run.output, std::string("0 characters differ (2079 in ")
                                      .append(a)
                                      .append(", 2079 in ")
                                      .append(b)
                                      .append(")\n"));
            EXPECT_EQ(run.error_output, "");
            EXPECT_EQ(file_names(dir_.path()), names_before) << a << " " << b;
        }
    }
}

// One pixel set in character 0x0005 and the last byte of the partial last character changed.
TEST_F(Font8Diff, TellsTheChangedCharactersWithBothGlyphs) {
    std::string edited = font_;
    edited[5 * std::size_t{8} + 2] = static_cast<char>(0x10);
    edited[5 * std::size_t{8}] = static_cast<char>(0x81);
    edited.back() = static_cast<char>(edited.back() ^ 0x01);
    std::string glyph(8, '\0');
    glyph[0] = static_cast<char>(0x81);
    glyph[2] = static_cast<char>(0x10);
    std::string before = font_;
    before.replace(5 * std::size_t{8}, 8, std::string(8, '\0'));
    edited.replace(5 * std::size_t{8}, 8, glyph);
    write_file(dir_ / "before.fnt", before);
    write_file(dir_ / "after.fnt", edited);
    const ToolRun run = diff({"before.fnt", "after.fnt"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.error_output, "");
    const std::string header =
        "2 characters differ (2079 in before.fnt, 2079 in after.fnt)\neach code: before.fnt left, after.fnt "
        "right\n"
        "\n0x0005   0x0005\n"
        "         \u2580      \u2580\n"
        "            \u2580    \n"
        "                 \n"
        "                 \n"
        "\n0x081E   0x081E\n";
    EXPECT_EQ(run.output.substr(0, header.size()), header);
}

// A row of the sheet of changes: the character of A, then that of B, the
// pixels that differ marked on both.
SheetRow change_row(std::uint32_t code, const Glyph& a, const Glyph& b) {
    Glyph changed{};
    for (std::size_t row = 0; row < 8; ++row) changed[row] = static_cast<std::uint8_t>(a[row] ^ b[row]);
    return {code, {a, b}, {changed, changed}, false};
}

// The sheet of changes: in colour, two columns, a row of each change.
ColourPicture expected_changes(const std::vector<SheetRow>& rows) {
    return draw_page_in_colour(page_of(rows, 4, 2, Numbering::hexadecimal), Numbering::hexadecimal);
}

// The partial last character made whole with zeros (the same pixels, no
// colour), and one character more: none in font.fnt, all paper there, its
// pixels all marked changed.
TEST_F(Font8Diff, CountsLengthsThatDiffer) {
    write_file(dir_ / "longer.fnt", font_ + std::string(3, '\0') + std::string(8, '\xFF'));
    const ToolRun run = diff({"font.fnt", "longer.fnt", "--sheet", "changes.png"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output.substr(0, 59), "2 characters differ (2079 in font.fnt, 2080 in longer.fnt)\n");
    EXPECT_NE(run.output.find("\nnone in font.fnt:\n0x081F   0x081F\n"), std::string::npos) << run.output;
    const Glyph last = glyphs_of(font_).back();
    constexpr Glyph FULL = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(same_pixels(
        decode_colour_png(dir_ / "changes.png"),
        expected_changes({change_row(0x081E, last, last), change_row(0x081F, Glyph{}, FULL)}), 4));
}

// Pixel (2, 3) of 0x0028 changed: blue where it is ink, orange where paper.
TEST_F(Font8Diff, MarksTheChangedPixelsOnItsSheet) {
    std::string edited = font_;
    edited[40 * std::size_t{8} + 3] = static_cast<char>(edited[40 * std::size_t{8} + 3] ^ 0x20);
    write_file(dir_ / "edited.fnt", edited);
    const ToolRun run = diff({"font.fnt", "edited.fnt", "--sheet", "changes.png"});
    ASSERT_EQ(run.exit_status, 1) << run.error_output;
    const SheetRow row = change_row(0x28, glyphs_of(font_)[40], glyphs_of(edited)[40]);
    ASSERT_EQ(row.changed[0], (Glyph{0, 0, 0, 0x20, 0, 0, 0, 0}));
    const ColourPicture picture = decode_colour_png(dir_ / "changes.png");
    EXPECT_TRUE(same_pixels(picture, expected_changes({row}), 4));
    // By hand: labels of four digits put the cells at unit x 1 + 32 + 4 + 1 = 38 and 47,
    // a header of one digit at unit y 1 + 8 + 4 + 1 = 14.
    const bool was_set = (font_[40 * std::size_t{8} + 3] & 0x20) != 0;
    ASSERT_EQ(picture.width, (38 + 18) * 4);
    EXPECT_EQ(picture.at((38 + 2) * 4, (14 + 3) * 4), was_set ? CHANGED_INK : CHANGED_PAPER);
    EXPECT_EQ(picture.at((47 + 2) * 4 + 3, (14 + 3) * 4 + 3), was_set ? CHANGED_PAPER : CHANGED_INK);
}

TEST_F(Font8Diff, OfAFontBuildsItWithBuildsOptions) {
    write_file(dir_ / "tiny.fnt", tiny_font(0x20, 0x7F));
    const ToolRun same = diff({fixture("tiny.bdf").string(), "tiny.fnt", "--order", "unicode:0x20-0x7F"});
    EXPECT_EQ(same.exit_status, 0) << same.error_output;
    const ToolRun other = diff({fixture("tiny.bdf").string(), "tiny.fnt", "--order", "unicode:0x21-0x80"});
    EXPECT_EQ(other.exit_status, 1) << other.error_output;
}

TEST_F(Font8Diff, EndsWith2OnTrouble) {
    const ToolRun run = diff({"font.fnt", "missing.fnt"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output,
              "font8: missing.fnt: " + system_words("No such file or directory", "File not found.") + "\n");
    EXPECT_EQ(run.output, "");
    const ToolRun usage = diff({"font.fnt"});
    EXPECT_EQ(usage.exit_status, 2);
    EXPECT_EQ(usage.error_output.substr(0, 40), "font8: diff takes two inputs, A and B\nus");
}

}  // namespace
}  // namespace font8::testing
