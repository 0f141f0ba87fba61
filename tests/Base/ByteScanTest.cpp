#include "Base/ByteScan.h"
#include "Base/QuickJson.h"
#include "Base/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace lirane;

namespace {

std::size_t first_special_byte_by_byte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\' || byte < 0x20) {
            return i;
        }
    }
    return text.size();
}

std::size_t first_invalid_by_steps(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            return i;
        }
        i += step.length;
    }
    return std::string_view::npos;
}

} // namespace

// The word-at-a-time searches against a byte-by-byte walk, with every byte value at every
// position of a block and across a block's end, and in texts of every length up to two vector
// blocks and a word and some.
TEST(ByteScan, FindsWhatAByteByByteWalkFinds) {
    for (std::size_t length = 0; length <= 44; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string text(length, 'a');
                text[at] = static_cast<char>(value);
                const char* found = find_json_string_special(text.data(), text.data() + length);
                ASSERT_EQ(static_cast<std::size_t>(found - text.data()),
                          first_special_byte_by_byte(text))
                    << "length " << length << ", byte " << value << " at " << at;
                ASSERT_EQ(is_ascii(text), value < 0x80) << length << " " << at << " " << value;
            }
        }
    }
}

// Escaping and UTF-8 checking give what nlohmann and a step-by-step walk give, on random
// mixes of plain ASCII, characters that need escapes, multi-byte characters and broken bytes.
TEST(ByteScan, EscapesAndChecksRandomTextsAsTheReferenceDoes) {
    const std::string pieces[] = {"a",        "Z",    " ",        "\"",          "\\", "\n",
                                  "\x01",     "\x1f", "\x7f",     "é",           "中", "😀",
                                  "\xE3\x81", "\xFF", "\xC0\xAF", "\xED\xA0\x80"};
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        ASSERT_EQ(first_invalid_utf8(text), first_invalid_by_steps(text)) << text;
        std::string ours;
        append_json_string(ours, text);
        ASSERT_EQ(ours, Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
    }
}
