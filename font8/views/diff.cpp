/*
 * Walks two fonts in code order and collects the codes whose characters differ, then turns that
 * list into terminal text or into one input for a sheet. The merge relies on ascending codes,
 * which font_characters establishes when it joins several inputs into one font. Each change
 * carries both sides and their differing pixels, so the output steps need no second comparison.
 */
#include "views/diff.h"

#include <algorithm>

#include "core/failure.h"
#include "font_source_format.h"
#include "views/show.h"

namespace font8 {
namespace {

bool same_pixels(const Character& a, const Character& b) {
    return a.rows == b.rows;
}

// Whether the two last characters hold different numbers of bytes.
bool ends_differ(const FontCharacters& a, const FontCharacters& b, std::size_t at_a, std::size_t at_b) {
    const bool last_a = at_a + 1 == a.characters.size();
    const bool last_b = at_b + 1 == b.characters.size();
    // A character before the end of its font counts as 8 bytes. A 5-byte last character therefore
    // differs from a full one at the same code, even when their pixels match.
    return (last_a ? a.last_bytes : 8) != (last_b ? b.last_bytes : 8);
}

CharacterChange change_of(std::uint32_t code, const Character* a, const Character* b) {
    // A missing side becomes a blank character of the same code, so the loop below marks all the
    // ink of the side that exists.
    CharacterChange change{code, a != nullptr ? *a : Character{code, {}, {}},
                           b != nullptr ? *b : Character{code, {}, {}}, a != nullptr, b != nullptr};
    for (std::size_t row = 0; row < 8; ++row) {
        // Rows 0x3C and 0x18 give 0x24: a set bit is a pixel that differs. Both sides get the same
        // mask.
        const auto differing = static_cast<std::uint8_t>(change.a.rows[row] ^ change.b.rows[row]);
        change.a.changed[row] = differing;
        change.b.changed[row] = differing;
    }
    return change;
}

}  // namespace

// Merges the two ascending lists: codes 1, 2, 4 against 2, 3 report 1 from a, compare the 2s, then
// report 3 from b and 4 from a.
std::vector<CharacterChange> compare_fonts(const FontCharacters& a, const FontCharacters& b) {
    std::vector<CharacterChange> changes;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.characters.size() || j < b.characters.size()) {
        const Character* in_a = i < a.characters.size() ? &a.characters[i] : nullptr;
        const Character* in_b = j < b.characters.size() ? &b.characters[j] : nullptr;
        if (in_a != nullptr && in_b != nullptr && in_a->code == in_b->code) {
            if (!same_pixels(*in_a, *in_b) || ends_differ(a, b, i, j))
                changes.push_back(change_of(in_a->code, in_a, in_b));
            ++i;
            ++j;
        } else if (in_a != nullptr && (in_b == nullptr || in_a->code < in_b->code)) {
            changes.push_back(change_of(in_a->code, in_a, nullptr));
            ++i;
        } else {
            // in_b is not null here: the loop runs only while one side has characters left, and
            // the branch above takes every case without b.
            changes.push_back(change_of(in_b->code, nullptr, in_b));
            ++j;
        }
    }
    return changes;
}

FontCharacters font_characters(std::vector<InputCharacters> inputs, const std::string& name) {
    FontCharacters font{name, {}, 8};
    // Each input must hold at least one character, since front() is read here.
    std::sort(inputs.begin(), inputs.end(), [](const InputCharacters& x, const InputCharacters& y) {
        return x.characters.front().code < y.characters.front().code;
    });
    for (InputCharacters& input : inputs) {
        // Only the first code is checked against the last one joined, so each input must already
        // ascend. After 0x20 to 0x3F, an input starting at 0x3F throws and one at 0x40 is
        // accepted.
        if (!font.characters.empty() && input.characters.front().code <= font.characters.back().code) {
            throw Failure(name, "character " + font2c::code_text(input.characters.front().code) +
                                    " comes twice: give one font");
        }
        font.characters.insert(font.characters.end(), input.characters.begin(), input.characters.end());
        // The input joined last sets the final value, because its last character ends the font.
        font.last_bytes = input.last_bytes;
    }
    return font;
}

bool write_changes(const std::vector<CharacterChange>& changes, const FontCharacters& a,
                   const FontCharacters& b, std::size_t shown, ShowStyle style, std::FILE* out) {
    std::string text =
        std::to_string(changes.size()) + (changes.size() == 1 ? " character differs" : " characters differ");
    text += " (" + std::to_string(a.characters.size()) + " in " + a.name + ", " +
            std::to_string(b.characters.size()) + " in " + b.name + ")\n";
    if (!changes.empty()) text += "each code: " + a.name + " left, " + b.name + " right\n";
    if (std::fputs(text.c_str(), out) == EOF) return false;
    for (std::size_t i = 0; i < changes.size() && i < shown; ++i) {
        const CharacterChange& change = changes[i];
        std::string note = "\n";
        if (!change.in_a) note = "\nnone in " + a.name + ":\n";
        if (!change.in_b) note = "\nnone in " + b.name + ":\n";
        if (std::fputs(note.c_str(), out) == EOF) return false;
        // A single input keeps show from printing a "==>" heading, and two characters fit on one
        // line.
        if (!show({{a.name, {change.a, change.b}, 8}}, CodeNames::hexadecimal, style, out)) return false;
    }
    if (changes.size() > shown) {
        text = "\nand " + std::to_string(changes.size() - shown) + " more\n";
        if (std::fputs(text.c_str(), out) == EOF) return false;
    }
    return true;
}

std::vector<InputCharacters> changes_to_draw(const std::vector<CharacterChange>& changes) {
    // The sheet draws inputs of one character or more.
    if (changes.empty()) return {};
    InputCharacters pairs{"changes", {}, 8};
    for (const CharacterChange& change : changes) {
        // A side without the character is added as a blank, so a stays first in each pair.
        pairs.characters.push_back(change.a);
        pairs.characters.push_back(change.b);
    }
    return {pairs};
}

}  // namespace font8
