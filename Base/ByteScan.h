#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lirane {

// Byte searches sixteen bytes at a time in a vector register where the processor has one
// (SSE2 on every x86-64), eight at a time in a 64-bit word otherwise and for the rest. JSON
// strings and cached texts are most of what the cache reader and writer handle, and a step per
// byte cost them more than the copying itself. Inline: they are called for every string.

namespace byte_scan {

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// Marks (high bit) the bytes of `word` that are below `n` (n <= 128). Only the lowest marked
// byte is exact, which is the one a search needs.
constexpr std::uint64_t bytes_below(std::uint64_t word, std::uint64_t n) {
    return (word - ONES * n) & ~word & HIGHS;
}
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
    return bytes_below(word ^ (ONES * c), 1);
}
inline std::uint64_t load_word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

} // namespace byte_scan

// The first '"', '\\' or control character (below U+0020) at or after `at`, or `end`: the
// bytes a JSON string cannot hold as they are.
inline const char* find_json_string_special(const char* at, const char* end) {
    using namespace byte_scan;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i last_control = _mm_set1_epi8(0x1F);
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // A byte is a control when the unsigned minimum of it and 0x1F is itself.
        const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_control), bytes);
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), controls);
        if (const int mask = _mm_movemask_epi8(marks); mask != 0) {
            return at + __builtin_ctz(static_cast<unsigned>(mask));
        }
        at += 16;
    }
#endif
    while (end - at >= 8) {
        const auto word = load_word(at);
        const auto marks =
            bytes_equal(word, '"') | bytes_equal(word, '\\') | bytes_below(word, 0x20);
        if (marks != 0) {
            return at + __builtin_ctzll(marks) / 8; // little-endian: the lowest byte comes first
        }
        at += 8;
    }
    while (at < end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
        ++at;
    }
    return at;
}

// True when every byte is ASCII, which is then also valid UTF-8.
inline bool is_ascii(std::string_view text) {
    using namespace byte_scan;
    const char* at = text.data();
    const char* const end = at + text.size();
    std::uint64_t high = 0;
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        // The mask holds the high bit of every byte.
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) != 0) {
            return false;
        }
    }
#endif
    for (; end - at >= 8; at += 8) {
        high |= load_word(at);
    }
    for (; at < end; ++at) {
        high |= static_cast<unsigned char>(*at);
    }
    return (high & HIGHS) == 0;
}

} // namespace lirane
