/*
 * Takes chunks through the local path of a translation task and back, with no request made:
 * TextProcessor hides codes behind placeholders, a prompt builder numbers the lines, the numbered
 * text is turned into a pretend answer, and extraction, checking and restoration follow.
 * PreparedTexts holds both the texts the model would see and the records needed to undo the
 * hiding, so the checker and restore_all have to get the result of the same replace_all call.
 */
#include "ModuleFolders/LLMRequester/VendorProtocol.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderSakura.h"
#include "ModuleFolders/ResponseChecker/ResponseChecker.h"
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace lirane;

namespace {

// The platform chooses both the placeholder style and the prompt builder; engine only labels the
// trace.
struct ChunkCase {
    const char* engine;
    const char* source_lang;
    const char* platform;
    Json chunk;
    // What the model receives for the first item, to show that the codes are hidden from it.
    std::string first_sent;
    // A pretend translation: pairs replaced in the answer text; none means the model answered
    // with the source unchanged.
    std::vector<std::pair<std::string, std::string>> translation;
    Json restored; // null: the chunk itself
};

// An answer that repeats the source would trip the echo and residue checks, so these two are on
// only for cases with a translation; line feeds and numbering are checked either way.
Json task_settings(const ChunkCase& c, bool translated) {
    return {{"target_language", "chinese_simplified"},
            {"target_platform", c.platform},
            {"auto_process_text_code_segment", true},
            {"response_check_switch",
             {{"return_to_original_text_check", translated},
              {"residual_original_text_check", translated},
              {"newline_character_count_check", true},
              {"reply_format_check", true}}}};
}

std::string replaced(std::string text,
                     const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Pairs run in list order over the whole text, each seeing the results of the earlier ones. So
    // longer keys must come first: with は ahead of はい, the word はい would turn into 得到了い and never
    // become 是的.
    for (const auto& [from, to] : pairs) {
        // Searching resumes behind the inserted text, so a replacement that contains its own key
        // is not replaced again. Keys must not be empty, since an empty one would be found without
        // end.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// Built once on first use, and the reference stays valid afterwards. The rejection test takes
// entry 0 and needs its [P1], so that case has to stay first.
const std::vector<ChunkCase>& chunk_cases() {
    static const std::vector<ChunkCase> cases = {
        {"RPG Maker",
         "japanese",
         "openai",
         {{"0", R"(\C[2]アリス\C[0]「こんにちは！」)"},
          {"1", R"(\N[1]は\I[64]ポーションを手に入れた！)"},
          {"2", R"(\V[3]ゴールドを持っている。\.\.\.)"},
          {"3", "はい\nいいえ"}},
         "アリス[P1]「こんにちは！」",
         {},
         nullptr},
        {"RPG Maker, translated",
         "japanese",
         "openai",
         {{"0", R"(\C[2]アリス\C[0]「こんにちは！」)"},
          {"1", R"(\N[1]は\I[64]ポーションを手に入れた！)"},
          {"2", "はい\nいいえ"}},
         "アリス[P1]「こんにちは！」",
         {{"はい", "是的"},
          {"いいえ", "不是"},
          {"アリス", "爱丽丝"},
          {"こんにちは", "你好"},
          {"は", "得到了"},
          {"ポーションを手に入れた", "药水"}},
         {{"0", R"(\C[2]爱丽丝\C[0]「你好！」)"},
          {"1", R"(\N[1]得到了\I[64]药水！)"},
          {"2", "是的\n不是"}}},
        {"RPG Maker on Sakura",
         "ja",
         "sakura",
         {{"0", R"(\C[2]アリス\C[0]「こんにちは\C[1]！」)"}, {"1", "よし"}},
         "アリス↓「こんにちは↓↓！」",
         {},
         nullptr},
        {"Ren'Py",
         "english",
         "openai",
         {{"0", "{b}Hello{/b}, [player_name]!"},
          {"1", "Wait{w=0.5}... what?"},
          {"2", "{i}I should go.{/i}"},
          {"3", "You have %d coins and {0} keys."}},
         "Hello[P1],[P2]!",
         {},
         nullptr},
        {"plain prose",
         "english",
         "openai",
         {{"0", "  The rain fell softly.  "},
          {"1", "1. Introduction"},
          {"2", "He said: \"Fine.\"\r\n\r\nThen he left. "},
          {"3", "\u3000Indented by a full-width space"}},
         "The rain fell softly.",
         {},
         nullptr},
        {"subtitles with tags",
         "english",
         "openai",
         {{"0", "<i>Where are you going?</i>"},
          {"1", "- Stop!<br>- No!"},
          {"2", R"({\an8}Top line)"},
          {"3", "<font color=\"#ffff00\">Yellow</font> text"}},
         "Where are you going?",
         {},
         nullptr},
    };
    return cases;
}

} // namespace

TEST(ChunkRoundTrip, EveryEngineComesBackWhole) {
    for (const ChunkCase& c : chunk_cases()) {
        SCOPED_TRACE(c.engine);
        const bool translated = !c.translation.empty();
        const Json config = task_settings(c, translated);
        const TextProcessor processor(config, TextProcessor::REGEX_FILE,
                                      vendor_for(c.platform, "").placeholder_style);
        const PreparedTexts prepared = processor.replace_all(c.source_lang, c.chunk);
        // A code at the very start leaves no placeholder: in \C[2]アリス\C[0] the first code vanishes
        // and the second becomes [P1]. On Sakura the marks are ↓ and ↓↓.
        EXPECT_EQ(prepared.texts["0"], c.first_sent);

        // The numbered lines are what the prompt carries; the model answers in the same shape.
        const auto prompt_settings = PromptSettings::from(config);
        const std::string numbered =
            PromptBuilder::build_source_text(prompt_settings, prepared.texts);
        const PromptParts prompt = std::string(c.platform) == "sakura"
                                       ? PromptBuilderSakura::generate_prompt_sakura(
                                             prompt_settings, prepared.texts, {}, c.source_lang)
                                       : PromptBuilder::generate_prompt(
                                             prompt_settings, prepared.texts, {}, c.source_lang);
        std::string task_message;
        for (const Json& message : prompt.messages) {
            if (message["role"] == "user") {
                task_message = message["content"]; // the last user message is the task
            }
        }
        // The pretend answer is made from numbered, so it is worth something only if the prompt
        // really contains that text.
        EXPECT_NE(task_message.find(numbered), std::string::npos);
        const std::string answer =
            "<textarea>\n" + replaced(numbered, c.translation) + "\n</textarea>";

        const Json extracted = ResponseExtractor::text_extraction(prepared.texts, answer);
        // The answer is judged against prepared.texts, not c.chunk, because it holds placeholders
        // where the chunk has codes.
        const auto [passed, message] = ResponseChecker::check_response_content(
            ResponseCheckSwitches::from(config), prepared.records.placeholder_order, answer,
            extracted, prepared.texts, c.source_lang);
        EXPECT_TRUE(passed) << message;

        // Numbers come off first, or they would stay in the restored text. Stripping also takes
        // stacked numbers, so the source's own "1. " in "1. Introduction" can come back only from
        // the records.
        const Json restored = processor.restore_all(
            ResponseExtractor::remove_numbered_prefix(extracted), prepared.records);
        EXPECT_EQ(restored, c.restored.is_null() ? c.chunk : c.restored);
    }
}

TEST(ChunkRoundTrip, AnAnswerThatLostAPlaceholderIsRejectedBeforeRestoration) {
    const ChunkCase& rpg = chunk_cases()[0];
    const Json config = task_settings(rpg, false);
    const TextProcessor processor(config);
    const PreparedTexts prepared = processor.replace_all("japanese", rpg.chunk);
    std::string answer =
        PromptBuilder::build_source_text(PromptSettings::from(config), prepared.texts);
    // 4 is the length of "[P1]". If the text had no such placeholder, find would give npos and
    // erase would throw out_of_range.
    answer.erase(answer.find("[P1]"), 4);
    answer = "<textarea>\n" + answer + "\n</textarea>";
    const Json extracted = ResponseExtractor::text_extraction(prepared.texts, answer);
    EXPECT_EQ(ResponseChecker::check_response_content(ResponseCheckSwitches::from(config),
                                                      prepared.records.placeholder_order, answer,
                                                      extracted, prepared.texts, "japanese"),
              (ResponseChecker::Result{false, "【自动处理】 - 未正确保留全部的占位符"}));
}
