/*
 * Tests the tokenizer against stored reference ids, against small ranks files written to a
 * temporary folder, and from several threads at once. Fixture entries are decoded first, from
 * plain text or from base64 when the text is given as raw bytes, and encode must then return
 * exactly the listed ids. The reference, UTF-8 and thread tests share the instance behind
 * Tokenizer::cl100k_base(), while the ranks file tests build a Tokenizer from a path of their own.
 * Where counts are checked, they must equal the number of ids encode returns.
 */
#include "Base/Tokenizer.h"

#include "Base/Json.h"
#include "Base/TextFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace lirane;

namespace {

// Gathers six bits per character and emits a byte as soon as eight are pending. For "QQ==" each Q
// is 16, so the buffer becomes 16 * 64 + 16 = 1040 with 12 bits; shifting out the 4 spare bits
// gives 65, the letter A. Padding ends the loop and the spare bits are dropped.
std::string from_base64(std::string_view text) {
    const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes;
}

struct FixtureCase {
    std::string text;
    std::vector<int> ids;
};

// Token ids from the reference tokenizer, written by tests/data/tokenizer/make_fixture.mjs.
std::vector<FixtureCase> load_fixture() {
    const std::string path = LIRANE_TEST_DATA_DIR "/tokenizer/cl100k_fixture.json";
    const Json document = parse_json(read_text_file(path), path);
    std::vector<FixtureCase> cases;
    for (const Json& entry : document.at("cases")) {
        FixtureCase c;
        c.text = entry.contains("text") ? entry["text"].get<std::string>()
                                        : from_base64(entry.at("bytes_base64").get<std::string>());
        c.ids = entry.at("ids").get<std::vector<int>>();
        cases.push_back(std::move(c));
    }
    return cases;
}

} // namespace

TEST(Tokenizer, MatchesReferenceIdsForEveryFixtureText) {
    const std::vector<FixtureCase> cases = load_fixture();
    // An empty or shortened fixture would otherwise let the loop below pass with little or nothing
    // compared.
    ASSERT_GE(cases.size(), 200u);
    const Tokenizer& tokenizer = Tokenizer::cl100k_base();
    for (const FixtureCase& c : cases) {
        const std::vector<int> ids = tokenizer.encode(c.text);
        ASSERT_EQ(ids, c.ids) << "first differing text: \"" << c.text << "\"";
        ASSERT_EQ(tokenizer.count_tokens(c.text), c.ids.size()) << c.text;
        ASSERT_EQ(count_tokens(c.text), c.ids.size()) << c.text;
    }
}

TEST(Tokenizer, InvalidUtf8IsDecodedLikeTextDecoder) {
    // The fixture holds the reference ids; these spell out what the replacement is.
    const Tokenizer& tokenizer = Tokenizer::cl100k_base();
    struct Case {
        std::string bytes;
        std::string decoded;
    };
    // A sequence cut short becomes one replacement character, as in e3 81, while bytes that can't
    // continue a valid sequence are replaced one by one: e0 must be followed by a0 to bf, so e0 80
    // af gives three. The literals are split before A because a hex escape would take that letter
    // as another digit.
    const std::vector<Case> cases = {
        {"a\xc3", "a\uFFFD"},
        {"\xe3\x81"
         "A",
         "\uFFFD"
         "A"},
        {"\xf0\x9f\x98 \xf0\x9f\x98\x80", "\uFFFD \U0001F600"},
        {"\xc0\xaf", "\uFFFD\uFFFD"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"\xe0\x80\xaf", "\uFFFD\uFFFD\uFFFD"},
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xe4\xbd\xa0\xff\xe4\xb8", "你\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokenizer.encode(c.bytes), tokenizer.encode(c.decoded)) << c.decoded;
    }
}

TEST(Tokenizer, MissingOrBrokenRanksFileNamesThePathAndTheFix) {
    test::TempDir dir;
    // Empty content means the file is not created at all. The others each spoil one thing, such as
    // a rank that is no number, or a list holding only A and B (QQ== and Qg==) where the other
    // byte values have no token.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"missing.json", ""},
        {"not_json.json", "{ not json"},
        {"no_pattern.json", R"({"bpe_ranks": "! 0 QQ=="})"},
        {"bad_rank.json", R"({"pat_str": "\\S+", "bpe_ranks": "! x QQ=="})"},
        {"bad_base64.json", R"({"pat_str": "\\S+", "bpe_ranks": "! 0 @@@@"})"},
        {"few_bytes.json", R"({"pat_str": "\\S+", "bpe_ranks": "! 0 QQ== Qg=="})"},
        {"bad_pattern.json", R"({"pat_str": "(", "bpe_ranks": "! 0 QQ=="})"},
    };
    for (const auto& [name, content] : files) {
        const auto path = dir / name;
        if (!content.empty()) {
            // The temporary stream closes at the end of this statement, so the content is on disk
            // before the tokenizer opens the file.
            std::ofstream(path, std::ios::binary) << content;
        }
        try {
            Tokenizer tokenizer(path);
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find("scripts/setup"), std::string::npos) << message;
        }
    }
}

TEST(Tokenizer, SmallRanksFileMergesLowestPairFirst) {
    // Bytes take ranks 0..255; then "ab" (256), "bc" (257), "abc" (258), "cd" (259).
    // "abcd": ab merges first, then abc, leaving "abc" + "d"; "bcd" goes bc + d.
    std::string lines = "! 0";
    const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The reverse of from_base64. For the byte 65 the first six bits give 16 (Q), and the two left
    // over are shifted up by four to give 16 again, so the result is padded to "QQ==".
    auto base64 = [&](std::string_view bytes) {
        std::string out;
        unsigned buffer = 0;
        int bits = 0;
        for (const char c : bytes) {
            buffer = (buffer << 8) | static_cast<unsigned char>(c);
            bits += 8;
            while (bits >= 6) {
                bits -= 6;
                out += alphabet[(buffer >> bits) & 0x3F];
            }
        }
        if (bits > 0) {
            out += alphabet[(buffer << (6 - bits)) & 0x3F];
        }
        while (out.size() % 4 != 0) {
            out += '=';
        }
        return out;
    };
    for (int byte = 0; byte < 256; ++byte) {
        lines += ' ' + base64(std::string(1, static_cast<char>(byte)));
    }
    for (const char* token : {"ab", "bc", "abc", "cd"}) {
        lines += ' ' + base64(token);
    }
    test::TempDir dir;
    // The pattern cuts text into runs of non-spaces and runs of spaces, and merges stay within a
    // piece. That is why "abc abc" yields 258, the space's own byte rank, and 258 again.
    const Json document = {{"pat_str", R"(\S+|\s+)"}, {"bpe_ranks", lines}};
    std::ofstream(dir / "tiny.json", std::ios::binary) << document.dump();
    const Tokenizer tokenizer(dir / "tiny.json");

    EXPECT_EQ(tokenizer.encode("abcd"), (std::vector<int>{258, 'd'}));
    EXPECT_EQ(tokenizer.encode("bcd"), (std::vector<int>{257, 'd'}));
    EXPECT_EQ(tokenizer.encode("abc abc"), (std::vector<int>{258, ' ', 258}));
    // Long enough for the heap-based merge: it must make the same choices.
    std::string long_piece;
    std::vector<int> expected;
    // Without spaces the 400 bytes form a single piece. No token spans the d and a where two
    // copies meet, so each copy must still end as 258 and d.
    for (int i = 0; i < 100; ++i) {
        long_piece += "abcd";
        expected.insert(expected.end(), {258, 'd'});
    }
    EXPECT_EQ(tokenizer.encode(long_piece), expected);
    EXPECT_EQ(tokenizer.count_tokens(long_piece), expected.size());
}

TEST(Tokenizer, EncodesAndCountsFromManyThreads) {
    // The first use may meet the background load still running.
    Tokenizer::preload_cl100k_base();
    const Tokenizer& tokenizer = Tokenizer::cl100k_base();
    const std::string text = "「勇者よ、\\C[2]よくぞ参った\\C[0]。」 The king's 1234567 words.";
    const std::vector<int> expected = tokenizer.encode(text);
    std::vector<int> failures(4, 0);
    {
        // Each thread adds only to its own element of failures, so no lock is needed. Leaving this
        // scope joins the jthreads, which must happen before failures is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 500; ++i) {
                    failures[t] += Tokenizer::cl100k_base().encode(text) != expected;
                    // Counts share the remembered pieces across threads.
                    failures[t] += Tokenizer::cl100k_base().count_tokens(text) != expected.size();
                }
            });
        }
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
