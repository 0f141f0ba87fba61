/*
 * Compiles patterns with PCRE2, matches them against text checked as UTF-8, and fills in
 * replacement templates. The constructor builds one Code that a Regex shares with its copies and
 * its matches. A matching call runs require_utf8, then match_once, which works in scratch space of
 * the calling thread and returns a pointer into it. Those offsets last only until the thread
 * matches again, so spans_of copies the ones that must be kept. find_all, for_each_span and
 * replace share the loop in scan and differ in what they do with a match.
 */
#include "Base/Regex.h"

#include "Base/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fmt/format.h>

#include <cstdint>
#include <new>

namespace lirane {

// Filled in by the Regex constructor and held as const afterwards, which lets several threads
// match with one Code; whatever a match changes lives in MatchScratch.
struct Regex::Code {
    std::string pattern;
    pcre2_code* code = nullptr;
    std::uint32_t capture_count = 0;

    Code() = default;
    // A copy would hold the same code pointer, and both destructors would free it.
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;
    ~Code() { pcre2_code_free(code); }
};

namespace {

std::string pcre2_error_text(int error_code) {
    PCRE2_UCHAR buffer[256];
    // Negative for an unknown code or a message that does not fit the buffer; the caller then gets
    // the bare number.
    if (pcre2_get_error_message(error_code, buffer, sizeof buffer) < 0) {
        return fmt::format("error {}", error_code);
    }
    return reinterpret_cast<const char*>(buffer);
}

void require_utf8(const std::string& pattern, std::string_view subject) {
    if (const std::size_t bad = first_invalid_utf8(subject); bad != std::string_view::npos) {
        throw RegexError(fmt::format("Cannot match regular expression \"{}\": the text is not "
                                     "valid UTF-8 (byte offset {})",
                                     pattern, bad));
    }
}

// Match data, JIT stack and match context of the calling thread, so that matching needs
// neither locks nor an allocation per call. The match data grows to the largest group count
// seen.
class MatchScratch {
public:
    // The JIT stack starts at 32 KiB and may grow to 8 MiB. Without an assigned stack, JIT code
    // has just 32 KiB of the machine stack, which a pattern with deep backtracking can use up, so
    // that the match ends in an error.
    MatchScratch()
        : context_(pcre2_match_context_create(nullptr)),
          jit_stack_(pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr)) {
        if (context_ == nullptr) {
            throw std::bad_alloc();
        }
        // Without JIT support the stack is null and the assignment is a no-op.
        pcre2_jit_stack_assign(context_, nullptr, jit_stack_);
    }
    MatchScratch(const MatchScratch&) = delete;
    MatchScratch& operator=(const MatchScratch&) = delete;
    ~MatchScratch() {
        pcre2_match_data_free(data_);
        pcre2_jit_stack_free(jit_stack_);
        pcre2_match_context_free(context_);
    }

    // Returns match data with room for at least `pairs` offset pairs. After a pattern with two
    // groups (3 pairs), one without groups (1 pair) reuses the same block. Growing frees the old
    // block, and with it any ovector still pointing there.
    pcre2_match_data* data(std::uint32_t pairs) {
        if (pairs > pairs_) {
            // Allocated before the old block is freed, so a failure here leaves data_ and pairs_
            // as they were.
            pcre2_match_data* grown = pcre2_match_data_create(pairs, nullptr);
            if (grown == nullptr) {
                throw std::bad_alloc();
            }
            pcre2_match_data_free(data_);
            data_ = grown;
            pairs_ = pairs;
        }
        return data_;
    }
    pcre2_match_context* context() const { return context_; }

private:
    pcre2_match_context* context_;
    pcre2_jit_stack* jit_stack_;
    pcre2_match_data* data_ = nullptr;
    std::uint32_t pairs_ = 0;
};

MatchScratch& scratch() {
    thread_local MatchScratch instance;
    return instance;
}

// One pcre2_match on an already validated subject. Returns the ovector, or nullptr when
// nothing matches.
const PCRE2_SIZE* match_once(const Regex::Code& code, std::string_view subject, std::size_t start,
                             std::uint32_t options) {
    MatchScratch& local = scratch();
    // One pair for the whole match plus one per group, so PCRE2 has room for every group and never
    // returns 0, its sign of too small an ovector.
    pcre2_match_data* data = local.data(code.capture_count + 1);
    // PCRE2 rejects a null subject pointer even when the length is zero.
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data() ? subject.data() : "");
    // PCRE2_NO_UTF_CHECK spares a scan from validating the whole subject again at each match. With
    // it, broken UTF-8 or a start inside a character is undefined behaviour, so callers must have
    // run require_utf8 and pass a boundary.
    const int rc = pcre2_match(code.code, text, subject.size(), start, options | PCRE2_NO_UTF_CHECK,
                               data, local.context());
    if (rc == PCRE2_ERROR_NOMATCH) {
        return nullptr;
    }
    // Failures during matching, such as reaching the match limit or the end of the JIT stack, are
    // thrown so that they are not taken for "no match".
    if (rc < 0) {
        throw RegexError(fmt::format("Cannot match regular expression \"{}\": {}", code.pattern,
                                     pcre2_error_text(rc)));
    }
    return pcre2_get_ovector_pointer(data);
}

// Copies the offsets out of the thread's scratch. For "a(b)?" on "a" the ovector holds 0, 1,
// PCRE2_UNSET, PCRE2_UNSET, which gives the spans {0, 1} and {PCRE2_UNSET, PCRE2_UNSET}.
std::vector<RegexSpan> spans_of(const Regex::Code& code, const PCRE2_SIZE* ovector) {
    std::vector<RegexSpan> spans(code.capture_count + 1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        spans[i] = {ovector[2 * i], ovector[2 * i + 1]};
    }
    return spans;
}

// A replacement template split once into literal text and group references.
struct TemplatePart {
    std::string literal;
    std::optional<std::size_t> group;
};

// Checks each group reference against the pattern here, so replace can index the ovector without
// checks. "x\1y" becomes three parts: "x", group 1, "y".
std::vector<TemplatePart> parse_template(const Regex::Code& code, std::string_view text) {
    std::vector<TemplatePart> parts;
    auto fail = [&](std::size_t position, std::string_view what) -> void {
        throw RegexError(fmt::format(
            "Invalid replacement template \"{}\" for regular expression \"{}\": {} at offset {}",
            text, code.pattern, what, position));
    };
    // Gives the text part to append to, opening a new one at the start and after a group
    // reference, so neighbouring characters gather in one part.
    auto literal = [&]() -> std::string& {
        if (parts.empty() || parts.back().group) {
            parts.emplace_back();
        }
        return parts.back().literal;
    };
    auto reference = [&](std::size_t group, std::size_t position) {
        if (group > code.capture_count) {
            fail(position, fmt::format("invalid group reference {}", group));
        }
        parts.push_back({{}, group});
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            literal() += text[i];
            continue;
        }
        const std::size_t escape = i;
        if (++i == text.size()) {
            fail(escape, "bad escape (end of template)");
        }
        const char c = text[i];
        if (c == '\\') {
            literal() += '\\';
        } else if (c == 'n') {
            literal() += '\n';
        } else if (c == 'r') {
            literal() += '\r';
        } else if (c == 't') {
            literal() += '\t';
        } else if (c >= '1' && c <= '9') {
            std::size_t group = static_cast<std::size_t>(c - '0');
            // Takes at most two digits, and takes the second whenever there is one: "\123" is
            // group 12 followed by the text "3", and "\10" is group 10 even if the pattern has
            // only one group, which then throws.
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
                group = group * 10 + static_cast<std::size_t>(text[++i] - '0');
            }
            reference(group, escape);
        } else if (c == 'g') {
            // For "\g<12>" at offset 0, i is 1 and close is 5, so the name is the 2 characters
            // from offset 3. The check for "<" comes before the subtraction, which could otherwise
            // wrap around.
            const std::size_t close = text.find('>', i);
            if (i + 1 >= text.size() || text[i + 1] != '<' || close == std::string_view::npos) {
                fail(escape, "missing group name in \\g<...>");
            }
            const std::string name(text.substr(i + 2, close - i - 2));
            if (name.empty()) {
                fail(escape, "missing group name in \\g<...>");
            }
            if (name.find_first_not_of("0123456789") == std::string::npos) {
                // Five digits at most keep std::stoul from throwing its own out_of_range; the
                // largest value, 99999, still goes through the range check in reference().
                if (name.size() > 5) {
                    fail(escape, fmt::format("invalid group reference {}", name));
                }
                reference(std::stoul(name), escape);
            } else {
                const int number = pcre2_substring_number_from_name(
                    code.code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
                if (number < 0) {
                    fail(escape, fmt::format("unknown group name \"{}\"", name));
                }
                reference(static_cast<std::size_t>(number), escape);
            }
            // Continues after the closing bracket; the loop's ++i steps over it.
            i = close;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '0') {
            fail(escape, fmt::format("bad escape \\{}", c));
        } else {
            // Like Python, an escaped punctuation mark or non-ASCII byte stays as written.
            literal() += '\\';
            literal() += c;
        }
    }
    return parts;
}

} // namespace

Regex::Regex(std::string_view pattern, unsigned options) {
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options & CASELESS) {
        flags |= PCRE2_CASELESS;
    }
    if (options & MULTILINE) {
        flags |= PCRE2_MULTILINE;
    }
    if (options & DOTALL) {
        flags |= PCRE2_DOTALL;
    }
    if (options & EXTENDED) {
        flags |= PCRE2_EXTENDED;
    }

    // Owned by the shared pointer before compiling, so a throw below cleans up; pcre2_code_free
    // accepts the null pointer left by a failed compile.
    auto code = std::make_shared<Code>();
    code->pattern = pattern;
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    // PCRE2 validates the pattern itself as UTF-8 and reports the offset of a bad byte.
    code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data() ? pattern.data() : ""),
                               pattern.size(), flags, &error_code, &error_offset, nullptr);
    if (code->code == nullptr) {
        throw RegexError(fmt::format("Invalid regular expression \"{}\": {} at offset {}", pattern,
                                     pcre2_error_text(error_code), error_offset));
    }
    // Without JIT support (or memory for it) PCRE2 falls back to its interpreter.
    pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE);
    pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &code->capture_count);
    code_ = std::move(code);
}

const std::string& Regex::pattern() const {
    return code_->pattern;
}

std::size_t Regex::capture_count() const {
    return code_->capture_count;
}

// Calls visit(ovector) for each match of a finditer-style scan until it returns false.
template <typename Visit>
void Regex::scan(std::string_view subject, Visit&& visit) const {
    require_utf8(code_->pattern, subject);
    std::size_t start = 0;
    std::uint32_t options = 0;
    // The end of the text is searched too, since an empty match may lie there. "x*" on "axb" gives
    // [0,0), [1,2), [2,2) and [3,3); the next search, from 3 with empty matches refused there,
    // finds nothing and ends the scan.
    while (start <= subject.size()) {
        const PCRE2_SIZE* ovector = match_once(*code_, subject, start, options);
        if (ovector == nullptr) {
            return;
        }
        // Read before the visitor runs: a visitor that matches on this thread overwrites, or even
        // frees, the memory behind ovector.
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        if (!visit(ovector)) {
            return;
        }
        // After an empty match, search again from the same place but refuse another empty
        // match there; PCRE2 then moves on by a whole character.
        options = end == begin ? PCRE2_NOTEMPTY_ATSTART : 0;
        start = end;
    }
}

bool Regex::search(std::string_view subject) const {
    require_utf8(code_->pattern, subject);
    return match_once(*code_, subject, 0, 0) != nullptr;
}

std::optional<RegexMatch> Regex::find(std::string_view subject, std::size_t start) const {
    require_utf8(code_->pattern, subject);
    // A start equal to the size is allowed and can still find an empty match. In "é", two bytes
    // long, start 1 throws, because match_once must not begin inside a character.
    if (start > subject.size() ||
        (start < subject.size() && is_utf8_continuation(subject[start]))) {
        throw RegexError(fmt::format("Cannot match regular expression \"{}\": start offset {} is "
                                     "not a character boundary of the text",
                                     code_->pattern, start));
    }
    const PCRE2_SIZE* ovector = match_once(*code_, subject, start, 0);
    if (ovector == nullptr) {
        return std::nullopt;
    }
    // The match shares ownership of the code, so it can look up group names after this Regex is
    // gone; the subject is held only as a view.
    return RegexMatch(code_, subject, spans_of(*code_, ovector));
}

std::vector<RegexMatch> Regex::find_all(std::string_view subject) const {
    std::vector<RegexMatch> matches;
    scan(subject, [&](const PCRE2_SIZE* ovector) {
        matches.push_back(RegexMatch(code_, subject, spans_of(*code_, ovector)));
        return true;
    });
    return matches;
}

void Regex::for_each_span(std::string_view subject,
                          const std::function<void(std::size_t, std::size_t)>& visit) const {
    scan(subject, [&](const PCRE2_SIZE* ovector) {
        visit(ovector[0], ovector[1]);
        return true;
    });
}

std::string Regex::replace(std::string_view subject, std::string_view replacement,
                           std::size_t count) const {
    // Parsed before the scan, so a bad template throws even when nothing matches.
    const std::vector<TemplatePart> parts = parse_template(*code_, replacement);
    std::string result;
    result.reserve(subject.size());
    std::size_t copied = 0;
    std::size_t replaced = 0;
    // Copies the text between matches, then the filled-in template. Replacing "\d" by "#" in
    // "a1b2" with count 1 appends "a" and "#", sets copied to 2 and stops; the append after the
    // scan adds "b2", giving "a#b2".
    scan(subject, [&](const PCRE2_SIZE* ovector) {
        result.append(subject, copied, ovector[0] - copied);
        for (const TemplatePart& part : parts) {
            if (!part.group) {
                result += part.literal;
            } else if (const std::size_t g = *part.group; ovector[2 * g] != PCRE2_UNSET) {
                result.append(subject, ovector[2 * g], ovector[2 * g + 1] - ovector[2 * g]);
            }
        }
        copied = ovector[1];
        return count == 0 || ++replaced < count;
    });
    result.append(subject, copied);
    return result;
}

std::size_t RegexMatch::group_number(std::string_view name) const {
    // PCRE2 wants a name that ends in a null character, which a string_view does not promise.
    const std::string key(name);
    const int number =
        pcre2_substring_number_from_name(code_->code, reinterpret_cast<PCRE2_SPTR>(key.c_str()));
    if (number < 0) {
        throw std::out_of_range(fmt::format("Regular expression \"{}\" has no group named \"{}\"",
                                            code_->pattern, name));
    }
    return static_cast<std::size_t>(number);
}

std::optional<RegexSpan> RegexMatch::span(std::size_t group) const {
    if (group >= spans_.size()) {
        throw std::out_of_range(
            fmt::format("Regular expression \"{}\" has no group {}", code_->pattern, group));
    }
    // UNSET has the same value as PCRE2_UNSET, so the offsets copied by spans_of can be compared
    // directly.
    if (spans_[group].first == UNSET) {
        return std::nullopt;
    }
    return spans_[group];
}

std::optional<RegexSpan> RegexMatch::span(std::string_view name) const {
    return span(group_number(name));
}

std::optional<std::string_view> RegexMatch::group(std::size_t group) const {
    const std::optional<RegexSpan> found = span(group);
    // Only a group that took no part gives nullopt; one that matched empty text gives an empty
    // view.
    if (!found) {
        return std::nullopt;
    }
    return subject_.substr(found->first, found->second - found->first);
}

std::optional<std::string_view> RegexMatch::group(std::string_view name) const {
    return group(group_number(name));
}

} // namespace lirane
