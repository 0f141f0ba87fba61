#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lirane {

// A forward-only reader over a JSON text that the caller walks by the shape it expects,
// building its own records straight from the text: no document tree and no second copy of
// every string. It accepts strict JSON only (the text must be valid UTF-8; the caller checks
// that once up front), and throws JsonCursor::Unexpected at anything it does not accept,
// including valid JSON of another shape than the caller asked for: the caller then falls back
// to a general parser, which also reports where a broken text goes wrong.
class JsonCursor {
public:
    struct Unexpected {};
    static constexpr int MAX_RAW_DEPTH = 256;

    explicit JsonCursor(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // Skips white space; true (and consumed) when the next character is `c`. Inline, with
    // the compact text the cache writes (no blanks) checked first: it runs for every brace,
    // colon and comma of a file.
    bool consume(char c) {
        if (at_ < end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return consume_after_space(c);
    }
    // Skips white space and requires `c`.
    void expect(char c) {
        if (!consume(c)) {
            throw Unexpected{};
        }
    }
    // Skips white space; true (and consumed) when the next value is null.
    bool consume_null();
    // True when only white space is left.
    bool at_end();

    // Calls member(key) for every member of an object; member must read the value.
    template <class Member>
    void for_each_member(Member&& member) {
        for_each_member([] { return std::string_view(); }, std::forward<Member>(member));
    }
    // The same, for objects whose keys mostly come in a known order: guess() names the key
    // likely to come next (or is empty), which is compared with the text in place, before any
    // search for the key's end.
    template <class Guess, class Member>
    void for_each_member(Guess&& guess, Member&& member) {
        expect('{');
        if (consume('}')) {
            return;
        }
        do {
            const std::string_view guessed = guess();
            const auto key = !guessed.empty() && consume_key(guessed) ? guessed : read_key();
            expect(':');
            member(key);
        } while (consume(','));
        expect('}');
    }
    // Calls element() for every element of an array; element must read the value.
    template <class Element>
    void for_each_element(Element&& element) {
        expect('[');
        if (consume(']')) {
            return;
        }
        do {
            element();
        } while (consume(','));
        expect(']');
    }

    // A string value, unescaped.
    std::string read_string();
    // An integer value that fits 64 bits (not written with a fraction or exponent).
    std::int64_t read_integer();
    // Any number.
    double read_number();
    // The text of the next value of any kind, skipped without being interpreted beyond
    // finding its end. Values nested deeper than MAX_RAW_DEPTH are not expected.
    std::string_view read_raw_value();

private:
    void skip_space();
    bool consume_after_space(char c);
    // An object key; keys with escapes are not expected.
    std::string_view read_key();
    // True (and moved past it) when the next text is exactly the key `name` in quotes.
    bool consume_key(std::string_view name) {
        const auto size = name.size();
        if (static_cast<std::size_t>(end_ - at_) < size + 2 || at_[0] != '"' ||
            at_[size + 1] != '"' || name.compare(0, size, at_ + 1, size) != 0) {
            return false;
        }
        at_ += size + 2;
        return true;
    }
    // Moves past a number and returns its text, checked against JSON's number grammar.
    std::string_view scan_number(bool& is_integer);
    void skip_string();

    const char* at_;
    const char* end_;
    int raw_depth_ = 0; // nesting inside read_raw_value, bounded so a hostile file cannot
                        // exhaust the stack
};

} // namespace lirane
