#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace lirane {

// One tag of an element name in markup: from its "<" to its ">".
struct ElementTag {
    std::size_t start = 0;
    std::size_t end = 0;
    bool closing = false;      // "</name ...>"
    bool self_closing = false; // ends with "/>"
};

// Every tag of that element name, start or end, left to right and without overlaps: "<" or
// "</", the name (ASCII letters compared ignoring case, as Unicode case folding does, so "k"
// also matches the Kelvin sign and "s" the long s), then anything but ">" up to the next ">".
// A name is only found whole: not followed by a letter, a digit, "-" or "_". `visit` returns
// false to stop.
void for_each_tag(std::string_view markup, std::string_view name,
                  const std::function<bool(const ElementTag&)>& visit);

// The name of the element whose start tag begins the markup: ASCII letters and digits after
// "<", starting with a letter and not followed by "-" or "_"; nullopt when there is none.
std::optional<std::string_view> leading_element_name(std::string_view markup);

// The spans of every element of one block kind in a document, left to right without
// overlaps: "<" and the name (exact case; a heading's name is "h" and a digit from 1 to 7),
// ending a word, its start tag up to the first ">", then the shortest run up to the first end
// tag "</name>" (for headings any of "</h1>" to "</h7>").
void for_each_element_span(std::string_view document, std::string_view name, bool numbered,
                           const std::function<void(std::size_t, std::size_t)>& visit);

} // namespace lirane
