#include "ModuleFolders/Formats/Epub/EpubBlockPlace.h"

#include <fmt/format.h>

#include <charconv>

namespace lirane {

namespace {

// Reads one number and the separator after it (none after the last); false when the text
// does not go on that way.
template <class Number>
bool take_number(std::string_view& text, Number& number, int base, bool last) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc() || end == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (last) {
        return text.empty();
    }
    if (!text.starts_with(':')) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

} // namespace

std::string EpubBlockPlace::text() const {
    return fmt::format("{:08x}:{}:{}", document_crc32, start, length);
}

std::optional<EpubBlockPlace> EpubBlockPlace::parse(std::string_view text) {
    EpubBlockPlace place;
    if (take_number(text, place.document_crc32, 16, false) &&
        take_number(text, place.start, 10, false) && take_number(text, place.length, 10, true)) {
        return place;
    }
    return std::nullopt;
}

} // namespace lirane
