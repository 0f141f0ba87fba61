#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// A catalogue line's text without the blanks gettext ignores at either end (and the CR of a
// CR LF line break).
inline std::string_view trim_po_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines of a catalogue, each without its line break and trimmed, with where it starts.
class PoLines {
public:
    explicit PoLines(std::string_view text) : text_(text) {}

    // The next line and the offset of its first character kept; false at the end.
    bool next(std::string_view& line, std::size_t& start) {
        if (at_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        const std::string_view whole = text_.substr(at_, end - at_);
        line = trim_po_blanks(whole);
        start = at_ + static_cast<std::size_t>(line.data() - whole.data());
        at_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace lirane
