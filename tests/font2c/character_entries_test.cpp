// Every entries writer this processor runs gives the same text as the entry
// table, for every byte value in every position of a character.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "character_entries.h"

namespace font2c::testing {
namespace {

std::string entries_from_table(const std::array<std::uint8_t, 8>& character) {
    std::string text;
    for (const std::uint8_t byte : character) text.append(ENTRY_TEXT[byte].data(), ENTRY_SIZE);
    return text;
}

TEST(CharacterEntries, EveryWriterMatchesTheTable) {
    const auto writers = character_entries_writers();
    ASSERT_FALSE(writers.empty());
    EXPECT_EQ(character_entries_writer(), writers.back());
    for (const CharacterEntriesWriter write_entries : writers) {
        for (int value = 0; value < 256; ++value) {
            std::array<std::uint8_t, 8> character{};
            for (std::size_t i = 0; i < character.size(); ++i) {
                character[i] = static_cast<std::uint8_t>(value + 37 * i);
            }
            // Room for the scratch bytes that a writer may leave past the entries.
            std::array<char, CHARACTER_ENTRIES_SIZE + 8> out{};
            write_entries(out.data(), character.data());
            ASSERT_EQ(std::string(out.data(), CHARACTER_ENTRIES_SIZE), entries_from_table(character))
                << "value " << value;
        }
    }
}

TEST(CharacterEntries, TableHoldsUppercaseHexadecimal) {
    EXPECT_EQ(std::string(ENTRY_TEXT[0x00].data(), ENTRY_SIZE), "0x00,");
    EXPECT_EQ(std::string(ENTRY_TEXT[0x0D].data(), ENTRY_SIZE), "0x0D,");
    EXPECT_EQ(std::string(ENTRY_TEXT[0xA5].data(), ENTRY_SIZE), "0xA5,");
    EXPECT_EQ(std::string(ENTRY_TEXT[0xFF].data(), ENTRY_SIZE), "0xFF,");
}

}  // namespace
}  // namespace font2c::testing
