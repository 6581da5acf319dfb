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

namespace font2c::windows {

inline constexpr std::uint32_t ATTRIBUTE_READONLY = 0x1;
inline constexpr std::uint32_t ATTRIBUTE_HIDDEN = 0x2;
inline constexpr std::uint32_t ATTRIBUTE_SYSTEM = 0x4;
inline constexpr std::uint32_t ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr std::uint32_t ATTRIBUTE_NORMAL = 0x80;
// What GetFileAttributesA returns when there is no such file.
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
// GetModuleFileNameA: it fills a buffer of the given size and returns the
// length of the path, or the buffer's size when the path was cut (with or
// without a terminating zero, by the version of Windows), or 0 on failure.
// The buffer grows until the path fits. Empty on failure.
template <typename ModuleFileName>
std::string module_path(ModuleFileName module_file_name) {
    std::string path(260, '\0');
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

}  // namespace font2c::windows
