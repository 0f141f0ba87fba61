#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirane {

// A pattern that does not compile, a replacement template that refers to a group the pattern
// does not have, or a subject that is not valid UTF-8.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Byte offsets [first, second) into the subject.
using RegexSpan = std::pair<std::size_t, std::size_t>;

class RegexMatch;

// Perl-compatible regular expressions (PCRE2 in UTF mode with Unicode properties, so \w, \d,
// \s, \b and caseless matching follow Unicode), compiled once and JIT-compiled where the
// platform allows.
//
// Copies share the compiled code, and one object may match from any number of threads at
// once: the per-match scratch space belongs to the calling thread.
//
// Subjects must be valid UTF-8: every matching function validates the subject first and throws
// RegexError naming the byte offset of the first bad sequence otherwise (silently finding
// nothing would hide the bad text). Offsets are byte offsets and must fall on character
// boundaries.
class Regex {
public:
    static constexpr unsigned CASELESS = 1u << 0;
    static constexpr unsigned MULTILINE = 1u << 1; // ^ and $ also match at line breaks
    static constexpr unsigned DOTALL = 1u << 2;    // . also matches a line break
    static constexpr unsigned EXTENDED = 1u << 3;  // white space and # comments are ignored

    explicit Regex(std::string_view pattern, unsigned options = 0);

    const std::string& pattern() const;
    // Number of capturing groups, not counting the whole match.
    std::size_t capture_count() const;

    bool search(std::string_view subject) const;
    // The first match that starts at or after `start`; look-behind still sees the text before.
    std::optional<RegexMatch> find(std::string_view subject, std::size_t start = 0) const;
    // Every non-overlapping match from left to right, like Python's re.finditer: an empty match
    // is followed by a search that may not return an empty match at the same place.
    std::vector<RegexMatch> find_all(std::string_view subject) const;
    // The spans of find_all without building match objects, for hot loops.
    void for_each_span(std::string_view subject,
                       const std::function<void(std::size_t, std::size_t)>& visit) const;

    // Python re.sub: replaces the first `count` matches (0 = all). The template understands
    // \1 .. \99, \g<n>, \g<name>, \\, \n, \r and \t; a group that did not take part in the
    // match gives empty text. Other backslash escapes of letters or digits throw RegexError.
    std::string replace(std::string_view subject, std::string_view replacement,
                        std::size_t count = 0) const;

    // The compiled pattern; opaque outside Regex.cpp.
    struct Code;

private:
    template <typename Visit>
    void scan(std::string_view subject, Visit&& visit) const;

    std::shared_ptr<const Code> code_;
};

// One match. Holds views into the subject, which must outlive it.
class RegexMatch {
public:
    // Groups: 0 is the whole match. An unknown number or name throws std::out_of_range; a
    // group that did not take part in the match gives nullopt.
    std::optional<RegexSpan> span(std::size_t group = 0) const;
    std::optional<RegexSpan> span(std::string_view name) const;
    std::optional<std::string_view> group(std::size_t group = 0) const;
    std::optional<std::string_view> group(std::string_view name) const;

    std::size_t start() const { return spans_[0].first; }
    std::size_t end() const { return spans_[0].second; }
    std::string_view str() const { return subject_.substr(start(), end() - start()); }
    // Number of groups including the whole match.
    std::size_t size() const { return spans_.size(); }

private:
    friend class Regex;
    RegexMatch(std::shared_ptr<const Regex::Code> code, std::string_view subject,
               std::vector<RegexSpan> spans)
        : code_(std::move(code)), subject_(subject), spans_(std::move(spans)) {}

    static constexpr std::size_t UNSET = static_cast<std::size_t>(-1);

    std::size_t group_number(std::string_view name) const;

    std::shared_ptr<const Regex::Code> code_;
    std::string_view subject_;
    // A group that did not take part holds UNSET in both fields.
    std::vector<RegexSpan> spans_;
};

} // namespace lirane
