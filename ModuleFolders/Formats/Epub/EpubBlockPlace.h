#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lirane {

// Where a block's markup stands in its content document, kept with the block's item so the
// writer takes the markup straight from the document instead of finding every block again. The
// CRC-32 of the document tells whether the book still holds the document it was read from.
struct EpubBlockPlace {
    // The name of the item's extra that holds the place.
    static constexpr std::string_view EXTRA = "markup_at";

    std::uint32_t document_crc32 = 0;
    std::size_t start = 0;
    std::size_t length = 0;

    // As kept in the cache: "crc32:start:length", the CRC in hexadecimal.
    std::string text() const;
    // None when the text is not a place in that form.
    static std::optional<EpubBlockPlace> parse(std::string_view text);

    bool operator==(const EpubBlockPlace&) const = default;
};

} // namespace lirane
