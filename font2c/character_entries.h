// The entries "0xHH," of font bytes: the text that makes up nearly all of a
// font source file, and so the tool's hot path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace font2c {

// "0xHH,": "0x", two uppercase hexadecimal digits and a comma.
inline constexpr std::size_t ENTRY_SIZE = 5;

using EntryTable = std::array<std::array<char, 8>, 256>;

constexpr EntryTable make_entry_table() {
    constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    EntryTable table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        table[value] = {'0', 'x', digits[value >> 4], digits[value & 15], ',', ' ', ' ', ' '};
    }
    return table;
}

// The entry of every byte value, padded to 8 bytes so that it is copied with
// one load and one store; only the first ENTRY_SIZE bytes count.
inline constexpr EntryTable ENTRY_TEXT = make_entry_table();

// The eight entries of one character.
inline constexpr std::size_t CHARACTER_ENTRIES_SIZE = 8 * ENTRY_SIZE;

// Writes the eight entries of the character at `character` to `out`, and may
// write up to 8 bytes of scratch past them.
using CharacterEntriesWriter = void (*)(char* out, const std::uint8_t* character);

// The fastest writer that this processor runs.
CharacterEntriesWriter character_entries_writer();

// Every writer that this processor runs, the portable one first, so tests
// can hold them against each other.
std::vector<CharacterEntriesWriter> character_entries_writers();

}  // namespace font2c
