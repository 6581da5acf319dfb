// The Windows platform layer's decisions, against Windows' documented
// behaviour where Wine behaves otherwise or cannot show it.
#include "windows_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "test_support.h"

namespace font2c::windows {
namespace {

// CreateFileW with CREATE_ALWAYS on a file with these attributes, as Windows
// documents it (Wine does neither check): access is denied to a read-only
// file, and to a hidden or system file unless the new attributes carry its
// hidden and system bits.
bool create_always_refused(std::uint32_t existing, std::uint32_t requested) {
    if (existing == NO_ATTRIBUTES) return false;
    if ((existing & ATTRIBUTE_READONLY) != 0) return true;
    const std::uint32_t hidden_system = existing & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
    return (requested & hidden_system) != hidden_system;
}

struct AttributeCase {
    const char* what;
    std::uint32_t existing;
    bool refused;
    std::uint32_t created_with;
};

class CreationAttributesTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(CreationAttributesTest, FontSourceFileIsWrittenAnewUnlessReadOnly) {
    const AttributeCase& c = GetParam();
    const std::uint32_t requested = creation_attributes(c.existing);
    EXPECT_EQ(create_always_refused(c.existing, requested), c.refused);
    EXPECT_EQ(requested, c.created_with);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CreationAttributesTest,
    ::testing::Values(AttributeCase{"no such file", NO_ATTRIBUTES, false, ATTRIBUTE_NORMAL},
                      AttributeCase{"plain file", ATTRIBUTE_NORMAL, false, ATTRIBUTE_NORMAL},
                      AttributeCase{"archive", ATTRIBUTE_ARCHIVE, false, ATTRIBUTE_NORMAL},
                      AttributeCase{"hidden", ATTRIBUTE_HIDDEN | ATTRIBUTE_ARCHIVE, false, ATTRIBUTE_HIDDEN},
                      AttributeCase{"system", ATTRIBUTE_SYSTEM, false, ATTRIBUTE_SYSTEM},
                      AttributeCase{"hidden and system", ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM, false,
                                    ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM},
                      AttributeCase{"read-only", ATTRIBUTE_READONLY, true, ATTRIBUTE_NORMAL},
                      AttributeCase{"read-only and hidden", ATTRIBUTE_READONLY | ATTRIBUTE_HIDDEN, true,
                                    ATTRIBUTE_HIDDEN}),
    font2c::testing::NameFromWhat());

// The identity of a file whose 128-bit ID has these halves.
FileIdentity file_id(std::uint64_t volume, std::uint64_t low, std::uint64_t high) {
    std::array<std::uint8_t, 16> id{};
    std::memcpy(id.data(), &low, 8);
    std::memcpy(id.data() + 8, &high, 8);
    return identity_from_file_id(volume, id);
}

constexpr std::uint32_t VOLUME = 0x1234ABCD;
constexpr std::uint32_t OTHER_VOLUME = 0x1234ABCE;

struct SameFileCase {
    const char* what;
    FileIdentities a;
    FileIdentities b;
    std::optional<bool> same;
};

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, DecidesByTheWidestIdentityBothHave) {
    const SameFileCase& c = GetParam();
    EXPECT_EQ(same_file(c.a, c.b), c.same);
    EXPECT_EQ(same_file(c.b, c.a), c.same);
}

// On ReFS two files can share a 64-bit file index: their 128-bit IDs differ.
const FileIdentity COLLIDING_INDEX = identity_from_file_index(VOLUME, 0, 7);

INSTANTIATE_TEST_SUITE_P(
    Windows, SameFileTest,
    ::testing::Values(SameFileCase{"same file ID",
                                   {file_id(VOLUME, 7, 9), COLLIDING_INDEX},
                                   {file_id(VOLUME, 7, 9), COLLIDING_INDEX},
                                   true},
                      SameFileCase{"file IDs differ where the index is the same",
                                   {file_id(VOLUME, 7, 9), COLLIDING_INDEX},
                                   {file_id(VOLUME, 7, 10), COLLIDING_INDEX},
                                   false},
                      SameFileCase{"same file ID on another volume",
                                   {file_id(VOLUME, 7, 9), std::nullopt},
                                   {file_id(OTHER_VOLUME, 7, 9), std::nullopt},
                                   false},
                      SameFileCase{"no file IDs, same index",
                                   {std::nullopt, identity_from_file_index(VOLUME, 1, 2)},
                                   {std::nullopt, identity_from_file_index(VOLUME, 1, 2)},
                                   true},
                      SameFileCase{"no file IDs, indexes differ in their high half",
                                   {std::nullopt, identity_from_file_index(VOLUME, 1, 2)},
                                   {std::nullopt, identity_from_file_index(VOLUME, 3, 2)},
                                   false},
                      SameFileCase{"no file IDs, same index on another volume",
                                   {std::nullopt, identity_from_file_index(VOLUME, 1, 2)},
                                   {std::nullopt, identity_from_file_index(OTHER_VOLUME, 1, 2)},
                                   false},
                      SameFileCase{"only one has a file ID",
                                   {file_id(VOLUME, 7, 9), COLLIDING_INDEX},
                                   {std::nullopt, COLLIDING_INDEX},
                                   true},
                      SameFileCase{"a file ID and an index that match byte for byte",
                                   {file_id(VOLUME, 7, 0), std::nullopt},
                                   {std::nullopt, COLLIDING_INDEX},
                                   std::nullopt},
                      SameFileCase{"one has no identity",
                                   {std::nullopt, std::nullopt},
                                   {file_id(VOLUME, 7, 9), COLLIDING_INDEX},
                                   std::nullopt}),
    font2c::testing::NameFromWhat());

// Stand-ins for the structures that the system's two calls fill, with the
// members file_identities reads (FILE_ID_INFO, BY_HANDLE_FILE_INFORMATION).
struct FileId128 {
    std::array<std::uint8_t, 16> Identifier{};
};
struct IdInfo {
    std::uint64_t VolumeSerialNumber = 0;
    FileId128 FileId;
};
struct HandleInfo {
    std::uint32_t dwVolumeSerialNumber = 0;
    std::uint32_t nFileIndexHigh = 0;
    std::uint32_t nFileIndexLow = 0;
};

// What the two calls answer about one open file; nothing where a call fails.
struct SystemAnswers {
    std::optional<IdInfo> id_info;
    std::optional<HandleInfo> handle_info;
};

FileIdentities identities_of(const SystemAnswers& answers) {
    return file_identities<IdInfo, HandleInfo>(
        [&](IdInfo& info) {
            if (answers.id_info) info = *answers.id_info;
            return answers.id_info.has_value();
        },
        [&](HandleInfo& info) {
            if (answers.handle_info) info = *answers.handle_info;
            return answers.handle_info.has_value();
        });
}

// A 64-bit volume serial number whose halves both count, a 128-bit ID and a
// 64-bit index whose bytes all differ.
constexpr std::uint64_t WIDE_VOLUME = 0x0123456789ABCDEF;
constexpr std::array<std::uint8_t, 16> ID{0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                          0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
const IdInfo ID_INFO{WIDE_VOLUME, {ID}};
const HandleInfo HANDLE_INFO{VOLUME, 0x8899AABB, 0xCCDDEEFF};

struct GatheringCase {
    const char* what;
    SystemAnswers answers;
};

class GatheringTest : public ::testing::TestWithParam<GatheringCase> {};

// Each identity holds all that its call answered, the volume included: the
// same IDs on another volume are another file.
TEST_P(GatheringTest, IdentitiesKeepTheVolumeAndTheWholeId) {
    const SystemAnswers& answers = GetParam().answers;
    const FileIdentities identities = identities_of(answers);
    ASSERT_EQ(identities.file_id.has_value(), answers.id_info.has_value());
    ASSERT_EQ(identities.file_index.has_value(), answers.handle_info.has_value());
    if (identities.file_id) {
        EXPECT_EQ(identities.file_id->volume, WIDE_VOLUME);
        EXPECT_EQ(identities.file_id->id, ID);
    }
    if (identities.file_index) {
        EXPECT_EQ(identities.file_index->volume, VOLUME);
        const std::array<std::uint8_t, 16> index{0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88};
        EXPECT_EQ(identities.file_index->id, index);
    }
    SystemAnswers elsewhere = answers;
    if (elsewhere.id_info) elsewhere.id_info->VolumeSerialNumber ^= std::uint64_t{1} << 40;
    if (elsewhere.handle_info) elsewhere.handle_info->dwVolumeSerialNumber = OTHER_VOLUME;
    const std::optional<bool> same = same_file(identities, identities_of(elsewhere));
    const std::optional<bool> expected =
        answers.id_info || answers.handle_info ? std::optional<bool>(false) : std::nullopt;
    EXPECT_EQ(same, expected);
    EXPECT_EQ(same_file(identities, identities_of(answers)),
              expected ? std::optional<bool>(true) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GatheringTest,
    ::testing::Values(GatheringCase{"both calls answer", {ID_INFO, HANDLE_INFO}},
                      GatheringCase{"only the file ID call answers", {ID_INFO, std::nullopt}},
                      GatheringCase{"only the file index call answers", {std::nullopt, HANDLE_INFO}},
                      GatheringCase{"neither call answers", {std::nullopt, std::nullopt}}),
    font2c::testing::NameFromWhat());

// GetModuleFileNameW on a path of a given length: it writes what fits and
// returns the buffer's size when the path was cut; Windows XP leaves the cut
// path without its terminating zero, later versions end it with one.
struct ModuleFileName {
    std::u16string path;
    bool zero_terminates_cut_path;
    int calls = 0;

    std::uint32_t operator()(char16_t* buffer, std::uint32_t size) {
        ++calls;
        if (path.size() < size) {
            std::copy(path.c_str(), path.c_str() + path.size() + 1, buffer);
            return static_cast<std::uint32_t>(path.size());
        }
        const std::size_t kept = zero_terminates_cut_path ? size - 1 : size;
        std::copy(path.data(), path.data() + kept, buffer);
        if (zero_terminates_cut_path) buffer[kept] = u'\0';
        return size;
    }
};

// A path of folders whose names are outside the ANSI code pages.
std::u16string path_of_length(std::size_t length) {
    std::u16string path = u"C:\\";
    while (path.size() < length)
        path += path.size() % 9 == 8 ? u'\\' : static_cast<char16_t>(u'\u5B57' + path.size() % 26);
    path.resize(length);
    return path;
}

TEST(Windows, ModulePathIsNeverCut) {
    for (const bool zero_terminates : {false, true}) {
        for (const std::size_t length : {12U, 259U, 260U, 261U, 520U, 1000U, 32767U}) {
            ModuleFileName module_file_name{path_of_length(length), zero_terminates};
            EXPECT_TRUE(module_path<char16_t>(std::ref(module_file_name)) == module_file_name.path)
                << length << " characters, zero-terminated cut: " << zero_terminates;
            EXPECT_LE(module_file_name.calls, 9);
        }
    }
}

TEST(Windows, ModulePathIsEmptyWhenTheSystemHasNone) {
    EXPECT_TRUE(module_path<char16_t>([](char16_t*, std::uint32_t) { return std::uint32_t{0}; }).empty());
    // A path longer than any Windows has: the buffer stops growing.
    ModuleFileName endless{path_of_length(std::size_t{LONGEST_PATH} * 2), true};
    EXPECT_TRUE(module_path<char16_t>(std::ref(endless)).empty());
    EXPECT_LE(endless.calls, 9);
}

// The same name as the system's wide calls take it and as the programs
// carry it inside.
struct NameCase {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

std::u16string units(std::initializer_list<char16_t> list) {
    return list;
}

// Bytes in hexadecimal, so that a failure shows which differ.
std::string hex_of(std::string_view bytes) {
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        text += {DIGITS[byte >> 4], DIGITS[byte & 0xF], ' '};
    }
    return text;
}

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, WideNameAndUtf8NameAreEachOther) {
    const NameCase& c = GetParam();
    EXPECT_EQ(hex_of(utf8_from_utf16(std::u16string_view(c.utf16))), hex_of(c.utf8));
    EXPECT_TRUE(utf16_from_utf8<char16_t>(c.utf8) == c.utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, NameTest,
    ::testing::Values(
        NameCase{"empty", u"", ""}, NameCase{"ascii", u"font.fnt", "font.fnt"},
        NameCase{"accented", u"Caf\u00E9\\f.fnt", "Caf\xC3\xA9\\f.fnt"},
        NameCase{"japanese", u"\u65E5\u672C\u8A9E\\\u5B57.fnt",
                 "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\\xE5\xAD\x97.fnt"},
        NameCase{"emoji_outside_the_basic_plane", u"\U0001F600.fnt", "\xF0\x9F\x98\x80.fnt"},
        NameCase{"ideograph_outside_the_basic_plane", u"\U0002000B", "\xF0\xA0\x80\x8B"},
        NameCase{"last_of_each_length", u"\u007F\u07FF\uFFFF\U0010FFFF",
                 "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        NameCase{"first_of_each_length", u"\u0080\u0800\U00010000", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"},
        NameCase{"surrogates_apart", units({0xD800, u'-', 0xDFFF}), "\xED\xA0\x80-\xED\xBF\xBF"},
        NameCase{"lone_lead_surrogate", units({u'a', 0xD83D, u'b'}),
                 "a\xED\xA0\xBD"
                 "b"},
        NameCase{"lone_trail_surrogate", units({0xDE00, u'b'}),
                 "\xED\xB8\x80"
                 "b"},
        NameCase{"lead_surrogate_at_the_end", units({u'a', 0xDBFF}), "a\xED\xAF\xBF"},
        NameCase{"trail_surrogate_before_lead", units({0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD"}),
    font2c::testing::NameFromWhat());

// Bytes that are no UTF-8 reach the system as U+FFFD, one for each byte
// that starts no character, and the characters after them as they are.
struct BrokenCase {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

class BrokenUtf8Test : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenUtf8Test, EachByteThatStartsNoCharacterIsAReplacementCharacter) {
    EXPECT_TRUE(utf16_from_utf8<char16_t>(GetParam().utf8) == GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BrokenUtf8Test,
    ::testing::Values(
        BrokenCase{"byte_ff",
                   "a\xFF"
                   "b",
                   u"a\uFFFDb"},
        BrokenCase{"lone_continuation_byte", "\x80", u"\uFFFD"},
        BrokenCase{"cut_at_the_end", "a\xE5\xAD", u"a\uFFFD\uFFFD"},
        BrokenCase{"cut_by_an_ascii_byte", "\xC3(", u"\uFFFD("},
        BrokenCase{"two_bytes_for_one", "\xC0\xAF", u"\uFFFD\uFFFD"},
        BrokenCase{"three_bytes_for_two", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        BrokenCase{"beyond_u_10ffff", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        BrokenCase{"five_byte_start", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        BrokenCase{"surrogate_pair_in_two_halves", "\xED\xA0\xBD\xED\xB8\x80", units({0xD83D, 0xDE00})}),
    font2c::testing::NameFromWhat());

// A sequence cut by the end of the text is not read on past it.
TEST(Windows, Utf8CutByTheEndOfTheTextStaysCut) {
    const std::string_view whole = "\xE5\xAD\x97";  // U+5B57
    EXPECT_TRUE(utf16_from_utf8<char16_t>(whole.substr(0, 2)) == u"\uFFFD\uFFFD");
    EXPECT_TRUE(utf16_from_utf8<char16_t>(whole) == u"\u5B57");
}

TEST(Windows, MessagesEndTheirLinesInCrLf) {
    EXPECT_EQ(with_crlf_line_ends("open: File not found.\n"), "open: File not found.\r\n");
    EXPECT_EQ(with_crlf_line_ends("read: a\nwrite: b\n"), "read: a\r\nwrite: b\r\n");
    EXPECT_EQ(with_crlf_line_ends("no line end"), "no line end");
    EXPECT_EQ(with_crlf_line_ends(""), "");
}

}  // namespace
}  // namespace font2c::windows
