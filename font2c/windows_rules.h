// Decisions of the Windows platform layer, kept apart from the system calls
// so that tests on any system can check them: Wine does not show every
// behaviour of Windows. platform_windows.cpp checks the constants against
// <windows.h>.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace font2c::windows {

inline constexpr std::uint32_t ATTRIBUTE_READONLY = 0x1;
inline constexpr std::uint32_t ATTRIBUTE_HIDDEN = 0x2;
inline constexpr std::uint32_t ATTRIBUTE_SYSTEM = 0x4;
inline constexpr std::uint32_t ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr std::uint32_t ATTRIBUTE_NORMAL = 0x80;
// What GetFileAttributesW returns when there is no such file.
inline constexpr std::uint32_t NO_ATTRIBUTES = 0xFFFFFFFF;

// The attributes to create a font source file with, given those of the file
// of that name (NO_ATTRIBUTES when there is none). CREATE_ALWAYS refuses an
// existing hidden or system file with "Access is denied" unless the new
// attributes name its hidden and system bits too; so they are passed on, and
// the file stays hidden or system. A read-only file is still refused.
constexpr std::uint32_t creation_attributes(std::uint32_t existing) {
    if (existing == NO_ATTRIBUTES) return ATTRIBUTE_NORMAL;
    const std::uint32_t kept = existing & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
    return kept != 0 ? kept : ATTRIBUTE_NORMAL;
}

// What makes a file the same file whatever name reaches it: its volume's
// serial number and its ID on that volume.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::array<std::uint8_t, 16> id{};

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An open file's identity by both of the system's ways, each missing where
// the system has no answer: the 128-bit file ID (FileIdInfo, Windows 8 and
// later) and the older volume serial number with a 64-bit file index, which
// is not unique on ReFS and some network file systems.
struct FileIdentities {
    std::optional<FileIdentity> file_id;
    std::optional<FileIdentity> file_index;
};

// The identity from FileIdInfo: the ID is unique on its volume only.
inline FileIdentity identity_from_file_id(std::uint64_t volume, std::span<const std::uint8_t, 16> id) {
    FileIdentity identity;
    identity.volume = volume;
    std::copy(id.begin(), id.end(), identity.id.begin());
    return identity;
}

// The identity from the older 64-bit file index.
inline FileIdentity identity_from_file_index(std::uint32_t volume, std::uint32_t index_high,
                                             std::uint32_t index_low) {
    FileIdentity identity;
    identity.volume = volume;
    const std::uint64_t index = (std::uint64_t{index_high} << 32) | index_low;
    for (std::size_t i = 0; i < 8; ++i) identity.id[i] = static_cast<std::uint8_t>(index >> (8 * i));
    return identity;
}

// An open file's identities from the system's two calls, which work like
// GetFileInformationByHandleEx(FileIdInfo) and GetFileInformationByHandle:
// each fills its structure (FILE_ID_INFO, BY_HANDLE_FILE_INFORMATION) and
// returns whether it could. Each identity keeps its volume, without which
// files of the same ID on two volumes would be one.
template <typename IdInfo, typename HandleInfo, typename GetIdInfo, typename GetHandleInfo>
FileIdentities file_identities(GetIdInfo get_id_info, GetHandleInfo get_handle_info) {
    FileIdentities identities;
    IdInfo id_info{};
    if (get_id_info(id_info))
        identities.file_id = identity_from_file_id(id_info.VolumeSerialNumber, id_info.FileId.Identifier);
    HandleInfo info{};
    if (get_handle_info(info)) {
        identities.file_index =
            identity_from_file_index(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    }
    return identities;
}

// Whether two open files are one: by their 128-bit IDs when both have one,
// else by their file indexes; none when the system cannot tell. Identities
// of the two ways are never compared with each other.
inline std::optional<bool> same_file(const FileIdentities& a, const FileIdentities& b) {
    if (a.file_id && b.file_id) return *a.file_id == *b.file_id;
    if (a.file_index && b.file_index) return *a.file_index == *b.file_index;
    return std::nullopt;
}

// Longest path that Windows handles, in characters, with its terminating zero.
inline constexpr std::uint32_t LONGEST_PATH = 32768;

// The running executable's full path from a call that works like
// GetModuleFileNameW (Char: wchar_t on Windows, char16_t for tests): it
// fills a buffer of the given size and returns the length of the path, or the
// buffer's size when the path was cut (with or without a terminating zero, by
// the version of Windows), or 0 on failure. The buffer grows until the path
// fits. Empty on failure.
template <typename Char, typename ModuleFileName>
std::basic_string<Char> module_path(ModuleFileName module_file_name) {
    std::basic_string<Char> path(260, Char{});
    for (;;) {
        const std::uint32_t size = static_cast<std::uint32_t>(path.size());
        const std::uint32_t length = module_file_name(path.data(), size);
        if (length == 0) return {};
        if (length < size) {
            path.resize(length);
            return path;
        }
        if (size >= LONGEST_PATH) return {};
        path.resize(std::size_t{size} * 2);
    }
}

// Names inside both programs are UTF-8, and become UTF-16 only at the
// system's calls. A Windows name is any sequence of 16-bit units, a lone
// half of a surrogate pair among them, which UTF-8 has no form for and the
// system's converters (MultiByteToWideChar, WideCharToMultiByte) turn into
// U+FFFD, losing the name. So a lone half is written in the three-byte form
// its code would have (the scheme known as WTF-8): every name the system
// gives comes back to it unchanged, and every UTF-8 text means what it says.

// Appends the UTF-8 form of `code` (up to U+10FFFF) to `bytes`.
inline void append_utf8(std::string& bytes, std::uint32_t code) {
    const auto byte = [](std::uint32_t value) { return static_cast<char>(value); };
    const auto continuation = [](std::uint32_t value) { return static_cast<char>(0x80 | (value & 0x3F)); };
    if (code < 0x80) {
        bytes += byte(code);
    } else if (code < 0x800) {
        bytes += {byte(0xC0 | (code >> 6)), continuation(code)};
    } else if (code < 0x10000) {
        bytes += {byte(0xE0 | (code >> 12)), continuation(code >> 6), continuation(code)};
    } else {
        bytes += {byte(0xF0 | (code >> 18)), continuation(code >> 12), continuation(code >> 6),
                  continuation(code)};
    }
}

// `text` (Char16: wchar_t on Windows, char16_t for tests) in UTF-8, each lone
// surrogate in its three-byte form.
template <typename Char16>
std::string utf8_from_utf16(std::basic_string_view<Char16> text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = static_cast<std::uint16_t>(text[i]);
        const bool lead = code >= 0xD800 && code <= 0xDBFF;
        if (lead && i + 1 < text.size()) {
            const std::uint32_t next = static_cast<std::uint16_t>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        append_utf8(bytes, code);
    }
    return bytes;
}

// The character that stands for bytes that are no UTF-8.
inline constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code of the UTF-8 sequence at the start of `bytes` and its length in
// bytes; REPLACEMENT_CHARACTER and 1 for a byte that starts none, for a
// sequence cut short, longer than needed or beyond U+10FFFF. A surrogate's
// three-byte form is taken: it is how a lone half is written.
struct DecodedCharacter {
    std::uint32_t code;
    std::size_t length;
};

// How a UTF-8 sequence of each length starts: the first byte under `mask`
// is `value`, and the code is at least `least` (a shorter form is wrong).
struct Utf8Start {
    std::uint8_t mask;
    std::uint8_t value;
    std::size_t length;
    std::uint32_t least;
};
inline constexpr std::array<Utf8Start, 3> UTF8_STARTS = {
    {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}}};

inline DecodedCharacter decode_utf8(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (byte(0) < 0x80) return {byte(0), 1};
    const auto* start = std::find_if(UTF8_STARTS.begin(), UTF8_STARTS.end(),
                                     [&](const Utf8Start& s) { return (byte(0) & s.mask) == s.value; });
    if (start == UTF8_STARTS.end() || bytes.size() < start->length) return {REPLACEMENT_CHARACTER, 1};
    std::uint32_t code = byte(0) & static_cast<std::uint8_t>(~start->mask);
    for (std::size_t i = 1; i < start->length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {REPLACEMENT_CHARACTER, 1};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < start->least || code > 0x10FFFF) return {REPLACEMENT_CHARACTER, 1};
    return {code, start->length};
}

// `bytes` (UTF-8, lone surrogates in their three-byte form) in UTF-16.
template <typename Char16>
std::basic_string<Char16> utf16_from_utf8(std::string_view bytes) {
    std::basic_string<Char16> text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const DecodedCharacter character = decode_utf8(bytes);
        bytes.remove_prefix(character.length);
        if (character.code < 0x10000) {
            text += static_cast<Char16>(character.code);
        } else {
            const std::uint32_t above = character.code - 0x10000;
            text += static_cast<Char16>(0xD800 + (above >> 10));
            text += static_cast<Char16>(0xDC00 + (above & 0x3FF));
        }
    }
    return text;
}

// Text for standard error as a text stream of the C runtime writes it to a
// file or a pipe: each '\n' as CR LF.
inline std::string with_crlf_line_ends(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

}  // namespace font2c::windows
