/*
 * Checks FastTextInput and LanguageDetector against the fastText library itself, which serves as
 * the reference. A list of hand-picked texts is widened with random ones and then goes through two
 * comparisons: the ids a text turns into, and the languages the detector reports for it. Both
 * references read the text from a stream, as a line that ends in a line break. The test needs the
 * default model on disk.
 */
#include "ModuleFolders/FileReader/FastTextInput.h"
#include "ModuleFolders/FileReader/LanguageDetector.h"

#include <gtest/gtest.h>

#include <fasttext/dictionary.h>
#include <fasttext/fasttext.h>

#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace lirane;
using namespace std::string_literals;

namespace {

// The ids the library itself gives the text read as one line of a file.
std::vector<std::int32_t> library_ids(const fasttext::FastText& model, const std::string& text) {
    // The added line break gives the dictionary an end of line to stop at, even for an empty text.
    // A text with a break of its own ends there: "\nnothing before the break" reads as an empty
    // line.
    std::istringstream line(text + '\n');
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> labels;
    model.getDictionary()->getLine(line, ids, labels);
    return ids;
}

TEST(FastTextInput, GivesTheLibrarysOwnIdsForEveryKindOfLine) {
    fasttext::FastText model;
    model.loadModel(LanguageDetector::default_model_path().string());
    const FastTextInput input(model);

    std::vector<std::string> texts = {
        "",
        " ",
        "The quick brown fox jumps over the lazy dog.",
        "勇者よ、よくぞ来た！ポーションを手に入れた。",
        "这把剑看起来很古老，你确定要离开这里吗？",
        "안녕하세요, 모험가님!",
        "  leading, trailing\tand\vodd\fblanks\r  ",
        "the first line\nis the only one read",
        "\nnothing before the break",
        "a\0b"s,
        "__label__en is a label, not a word",
        "</s> the end-of-line token written out",
        "émoji 😀 and combining e\u0301 marks",
        "\xff\xfe broken \xe3\x81 UTF-8 \x80",
        std::string(3000, 'x'),
        "the the the of of and a i",
    };
    // Random bytes and random mixes of the above, for what no list foresees.
    std::mt19937 random(5);
    // The generator has a fixed seed, so a failing text comes back on the next run. New texts join
    // the list at once, so later mixes can contain earlier ones.
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const int pieces = static_cast<int>(random() % 6);
        for (int piece = 0; piece < pieces; ++piece) {
            if (random() % 3 == 0) {
                for (int byte = static_cast<int>(random() % 12); byte > 0; --byte) {
                    text += static_cast<char>(random() % 256);
                }
            } else {
                // The cut counts bytes, 0 to 39 of them, so it can split a UTF-8 character and
                // leave broken input.
                text += texts[random() % texts.size()].substr(0, random() % 40);
            }
        }
        texts.push_back(text);
    }

    // One vector serves the whole loop: ids_of has to replace what the previous text left in it,
    // or the comparison fails.
    std::vector<std::int32_t> ids;
    for (const auto& text : texts) {
        input.ids_of(text, ids);
        ASSERT_EQ(ids, library_ids(model, text)) << text;
    }

    // And the detector, one text after another, answers as the library's own line reader.
    const LanguageDetector detector(LanguageDetector::default_model_path());
    const int wanted = LanguageDetector::MAX_RESULTS + 1; // one more for the denied code
    for (const auto& text : texts) {
        std::istringstream line(text + '\n');
        std::vector<std::pair<fasttext::real, std::string>> expected;
        model.predictLine(line, expected, wanted,
                          static_cast<fasttext::real>(LanguageDetector::SCORE_THRESHOLD));
        std::vector<std::pair<double, std::string>> kept;
        for (const auto& [probability, label] : expected) {
            const std::string code = label.substr(std::string_view("__label__").size());
            if (code != "hmn" && kept.size() < LanguageDetector::MAX_RESULTS) {
                kept.emplace_back(probability, code);
            }
        }
        std::vector<std::pair<double, std::string>> got;
        for (const auto& guess : detector.detect(text)) {
            got.emplace_back(guess.probability, guess.code);
        }
        // Equality is exact, in the order as well as in the probabilities, which the reference
        // widens from float to double without rounding.
        ASSERT_EQ(got, kept) << text;
    }
}

} // namespace
