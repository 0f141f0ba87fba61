#include "ModuleFolders/FileOutputer/SpeakerPrefix.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(SpeakerPrefix, OneSpeakersBracketedNameIsTakenOffTheAnswer) {
    struct Case {
        std::string name, text, expected;
    };
    const std::vector<Case> cases{
        {"Alice", "[アリス]こんにちは", "こんにちは"},
        {"Alice", "[アリス]  こんにちは", "こんにちは"},
        {"Alice", "こんにちは", "こんにちは"},                 // no prefix
        {"Alice", "[アリス こんにちは", "[アリス こんにちは"}, // no closing bracket
        {"[Boss]", "[[ボス]]はい", "はい"}, // "]" in the name, kept in the answer
        {"[Boss]", "[ボス]はい", "はい"},   // fewer "]" than the name: the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_speaker_prefix(c.name, c.text), c.expected) << c.text;
    }
}

TEST(SpeakerPrefix, SeveralBracketedNamesAreTakenOffOnlyWhenAllAreThere) {
    struct Case {
        std::size_t count;
        std::string text, expected;
    };
    const std::vector<Case> cases{
        {2, "[A][B]x", "x"},       {2, "[アリス] [ボブ] 行こう", "行こう"},
        {2, "[A]x", "[A]x"},       // one name short
        {2, "A][B]x", "A][B]x"},   // the model dropped a bracket
        {2, "[A][B x", "[A][B x"}, // unterminated
        {1, "  [A]x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_bracketed_names(c.count, c.text), c.expected) << c.text;
    }
}
