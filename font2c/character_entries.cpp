#include "character_entries.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define FONT2C_HAVE_SSSE3_ENTRIES 1
#include <immintrin.h>
#endif

namespace font2c {
namespace {

// One table look-up per byte.
void write_entries_portable(char* out, const std::uint8_t* character) {
    for (std::size_t i = 0; i < 8; ++i) {
        std::memcpy(out + i * ENTRY_SIZE, ENTRY_TEXT[character[i]].data(), ENTRY_TEXT[character[i]].size());
    }
}

#ifdef FONT2C_HAVE_SSSE3_ENTRIES

// The 40 bytes of entries in three parts of 16 bytes (the last one only half
// used): for each output byte, which of the 16 hexadecimal digits of the
// character it takes (-1 for none), and which fixed character it is.
struct EntriesPart {
    std::array<std::int8_t, 16> digit;
    std::array<char, 16> fixed;
};

constexpr std::array<EntriesPart, 3> make_entries_parts() {
    std::array<EntriesPart, 3> parts{};
    for (std::size_t position = 0; position < parts.size() * 16; ++position) {
        EntriesPart& part = parts[position / 16];
        const std::size_t at = position % 16;
        const std::size_t entry = position / ENTRY_SIZE;
        const std::size_t column = position % ENTRY_SIZE;
        const bool is_digit = entry < 8 && (column == 2 || column == 3);
        part.digit[at] = is_digit ? static_cast<std::int8_t>(2 * entry + column - 2) : std::int8_t{-1};
        part.fixed[at] = entry >= 8 ? '\0' : column == 0 ? '0' : column == 1 ? 'x' : column == 4 ? ',' : '\0';
    }
    return parts;
}

constexpr std::array<EntriesPart, 3> ENTRIES_PARTS = make_entries_parts();

__attribute__((target("ssse3"))) __m128i load(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}

// Splits the 8 bytes into 16 nibbles, turns them into digits with one
// shuffle, and lays out each part with one more.
__attribute__((target("ssse3"))) void write_entries_ssse3(char* out, const std::uint8_t* character) {
    const __m128i bytes = _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(character)));
    const __m128i low_bits = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), low_bits);
    const __m128i low = _mm_and_si128(bytes, low_bits);
    const __m128i digits = _mm_shuffle_epi8(load("0123456789ABCDEF"), _mm_unpacklo_epi8(high, low));
    for (std::size_t i = 0; i < ENTRIES_PARTS.size(); ++i) {
        const __m128i part = _mm_or_si128(_mm_shuffle_epi8(digits, load(ENTRIES_PARTS[i].digit.data())),
                                          load(ENTRIES_PARTS[i].fixed.data()));
        if (i + 1 < ENTRIES_PARTS.size()) {
            _mm_storeu_si128(static_cast<__m128i*>(static_cast<void*>(out + 16 * i)), part);
        } else {
            _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(out + 16 * i)), part);
        }
    }
}

bool runs_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

#endif

}  // namespace

CharacterEntriesWriter character_entries_writer() {
    static const CharacterEntriesWriter fastest = character_entries_writers().back();
    return fastest;
}

std::vector<CharacterEntriesWriter> character_entries_writers() {
    std::vector<CharacterEntriesWriter> writers{write_entries_portable};
#ifdef FONT2C_HAVE_SSSE3_ENTRIES
    if (runs_ssse3()) writers.push_back(write_entries_ssse3);
#endif
    return writers;
}

}  // namespace font2c
