// A stand-in platform: the font file and the font source files live in
// memory, and any open, read, identity check, creation, write or close can
// be made to fail.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "platform.h"

namespace font2c::testing {

class FakePlatform final : public Platform {
public:
    // What the reads of the font file return, in both passes.
    std::string font;
    // What the conversion pass reads instead, for a font file that changes.
    std::optional<std::string> font_on_second_open;
    // Serves this many zero bytes instead of `font`, for files too large to hold.
    std::optional<std::int64_t> virtual_size;
    // The open with this number (1 or 2) fails.
    int failing_open = 0;
    // The read of this pass (1 or 2) that starts at this offset fails; reads
    // before it stop short of it.
    struct ReadFailure {
        int pass;
        std::int64_t offset;
    };
    std::optional<ReadFailure> failing_read;
    std::set<std::string> uncreatable;
    std::set<std::string> unwritable;
    // Font source files whose close fails, as when the disk turns out full.
    std::set<std::string> unclosable;
    // Names that are the font file itself (links or other spellings).
    std::set<std::string> same_as_font;
    // Names whose identity the system cannot establish.
    std::set<std::string> unidentifiable;

    // Font source files by name, as they reached the disk.
    std::map<std::string, std::string> files;
    std::string error_output;
    // Read requests that asked for other than `expected_read_count` bytes.
    int odd_read_requests = 0;
    int expected_read_count = 512;

    int open_files() const { return static_cast<int>(open_.size()); }

    // From now on reads return random short blocks drawn from `seed`.
    void use_short_reads(unsigned seed) {
        random_.seed(seed);
        short_reads_ = true;
    }

    FileHandle open_font_file(const char* /*path*/) override {
        if (++opens_ == failing_open) return fail("open failed");
        return remember(Open{"", 0, opens_});
    }

    int read_font_file(FileHandle file, unsigned char* buffer, int count) override {
        if (count != expected_read_count) ++odd_read_requests;
        Open& open = open_.at(file);
        const std::int64_t size = content_size(open.pass);
        std::int64_t limit = size;
        if (failing_read && failing_read->pass == open.pass) {
            if (open.position == failing_read->offset) return static_cast<int>(fail("read failed"));
            limit = std::min(limit, failing_read->offset);
        }
        std::int64_t n = std::min<std::int64_t>(count, limit - open.position);
        if (n > 1 && short_reads_) n = std::uniform_int_distribution<std::int64_t>(1, n)(random_);
        if (!virtual_size)
            std::memcpy(buffer, content(open.pass).data() + open.position, static_cast<std::size_t>(n));
        open.position += n;
        return static_cast<int>(n);
    }

    void close_font_file(FileHandle file) override { open_.erase(file); }

    Sameness is_same_file(FileHandle /*file*/, const char* name) override {
        if (unidentifiable.contains(name)) {
            fail("identity unknown");
            return Sameness::unknown;
        }
        return same_as_font.contains(name) ? Sameness::same : Sameness::different;
    }

    FileHandle create_output_file(const char* name) override {
        if (uncreatable.contains(name)) return fail("create failed");
        files[name].clear();
        return remember(Open{name, 0, 0});
    }

    bool write_output_file(FileHandle file, const char* data, std::size_t size) override {
        const std::string& name = open_.at(file).name;
        if (unwritable.contains(name)) {
            fail("write failed");
            return false;
        }
        files[name].append(data, size);
        return true;
    }

    bool close_output_file(FileHandle file) override {
        const std::string name = open_.at(file).name;
        open_.erase(file);
        if (unclosable.contains(name)) {
            fail("close failed");
            return false;
        }
        return true;
    }

    std::string last_error_text() override { return error_; }
    std::string file_too_large_text() override { return "File too large"; }
    void write_error(std::string_view text) override { error_output.append(text); }
    std::string program_path(const char* argv0) override { return argv0; }

private:
    struct Open {
        std::string name;  // empty for the font file
        std::int64_t position;
        int pass;
    };

    const std::string& content(int pass) const {
        return pass == 2 && font_on_second_open ? *font_on_second_open : font;
    }
    std::int64_t content_size(int pass) const {
        return virtual_size ? *virtual_size : static_cast<std::int64_t>(content(pass).size());
    }

    FileHandle remember(Open open) {
        open_[next_handle_] = std::move(open);
        return next_handle_++;
    }

    FileHandle fail(const char* error) {
        error_ = error;
        return NO_FILE;
    }

    std::map<FileHandle, Open> open_;
    FileHandle next_handle_ = 3;
    int opens_ = 0;
    std::string error_;
    std::mt19937 random_;
    bool short_reads_ = false;
};

}  // namespace font2c::testing
