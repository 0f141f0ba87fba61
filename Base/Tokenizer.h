#pragma once

#include "Base/Regex.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Byte-pair encoding with tiktoken's "lite" ranks file (cl100k_base in Resource/Models), giving
// the same token ids as tiktoken's encode_ordinary: special tokens such as "<|endoftext|>" are
// ordinary text here.
//
// Text that is not valid UTF-8 is first decoded the way a non-fatal JavaScript TextDecoder
// decodes it (each maximal ill-formed subsequence becomes U+FFFD), so that it gets the ids the
// reference gives for that string; it never throws for bad text.
//
// Encoding is const and one tokenizer serves every thread. Counting remembers the counts of the
// pieces it had to merge, in a memo of each thread's own.
class Tokenizer {
public:
    // The tokenizer of Resource/Models/cl100k_base.json under the working directory, loaded on
    // first use. Throws (and tries again on the next call) when the file is missing or broken.
    static const Tokenizer& cl100k_base();
    // Starts loading that tokenizer on a thread of its own, once per process, for callers that
    // know a count is coming (a project being opened), so the first count does not wait for
    // the load. A failure is left for that first use to report. The process waits for the
    // load at exit.
    static void preload_cl100k_base();

    // Throws std::runtime_error naming the file when it cannot be read or is not a ranks file.
    explicit Tokenizer(const std::filesystem::path& ranks_file);

    std::vector<int> encode(std::string_view text) const;
    std::size_t count_tokens(std::string_view text) const;

private:
    // Token bytes to rank, in one block of bytes indexed by an open-addressing table: built
    // once from 100,000 tokens, where a map of one node per token took most of the load, and
    // looked up for every pair a merge considers.
    class Ranks {
    public:
        static constexpr int NONE = -1;

        void reserve(std::size_t tokens, std::size_t bytes);
        // A token given again takes the later rank.
        void add(std::string_view bytes, int rank);
        // Builds the index; add() may not be called after it.
        void finish();
        // The token's rank, or NONE.
        int find(std::string_view bytes) const;

    private:
        struct Entry {
            std::uint32_t offset;
            std::uint32_t length;
            int rank;
        };
        static std::uint64_t hash(std::string_view bytes);
        std::string_view bytes_of(const Entry& entry) const {
            return std::string_view(bytes_).substr(entry.offset, entry.length);
        }

        // A slot holds the high half of its token's hash and 1 + the token's index into
        // entries_; 0 is a free slot.
        static constexpr std::uint64_t TAG_BITS = 0xFFFFFFFF00000000ULL;

        std::string bytes_;
        std::vector<Entry> entries_;
        std::vector<std::uint64_t> slots_;
        std::uint64_t mask_ = 0;
    };

    struct RanksFile;
    explicit Tokenizer(RanksFile file);

    // Appends the ids of one piece of the split text (or only counts them when `out` is null)
    // and returns how many there are.
    std::size_t encode_piece(std::string_view piece, std::vector<int>* out) const;
    std::size_t merge_short(std::string_view piece, std::vector<int>* out) const;
    std::size_t merge_long(std::string_view piece, std::vector<int>* out) const;
    std::size_t count_piece(std::string_view piece) const;
    int rank_of(std::string_view bytes) const;

    template <typename Visit>
    void for_each_piece(std::string_view text, Visit&& visit) const;

    Ranks ranks_;
    // The pattern's own engine, for a ranks file whose pattern is not cl100k_base's; empty when
    // the hand-written splitter for that pattern serves.
    std::optional<Regex> splitter_;
    // Tells this tokenizer's remembered piece counts from another's in a thread's memo.
    std::uint64_t id_;
};

// Token count of the text under cl100k_base.
std::size_t count_tokens(std::string_view text);

} // namespace lirane
