#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// Splits text into the pieces cl100k_base's pre-tokenizer pattern (PATTERN below) cuts it into,
// by a hand-written scan instead of a regex engine. Matching that pattern took half the time
// of counting a project's tokens, and most of it went into the engine's per-match setup for
// pieces of a few bytes. Gives the same pieces as PCRE2 with UTF and UCP set for every
// character PCRE2's Unicode tables know; newer characters are classed by ICU's tables.
//
// The text must be valid UTF-8.
class Cl100kSplitter {
public:
    static const std::string_view PATTERN;

    // End of the piece that starts at `start` (< text.size()); never equal to `start`.
    static std::size_t piece_end(std::string_view text, std::size_t start);

    template <typename Visit>
    static void for_each_piece(std::string_view text, Visit&& visit) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = piece_end(text, start);
            visit(text.substr(start, end - start));
            start = end;
        }
    }
};

} // namespace lirane
