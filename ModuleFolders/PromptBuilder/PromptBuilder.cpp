/*
 * Assembles the chat request for translating one chunk. generate_prompt drives the rest: it picks
 * the base system text, appends the blocks whose switches are on, then queues the messages in
 * conversation order, with the chunk's numbered lines in the main user message. The glossary
 * block, the non-translation block and the few-shot pair come from shared functions, while the
 * other blocks are formatted here. Optional system blocks start with their own newline, which lets
 * them be concatenated without a separator.
 */
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"

#include "Base/ConfigKeys.h"
#include "Base/JsonFields.h"
#include "ModuleFolders/PromptBuilder/FewShotSample.h"
#include "ModuleFolders/PromptBuilder/PromptBlocks.h"
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <utility>

namespace lirane {

namespace {

// Ids other than COT and THINK fall back to the common template. For example, COT with an English
// prompt gives "./Resource/Prompt/Translate/cot_system_en.txt", a path relative to the working
// directory.
std::string template_path(int prompt_id, bool chinese) {
    const char* name = prompt_id == COT ? "cot" : prompt_id == THINK ? "think" : "common";
    return std::string("./Resource/Prompt/Translate/") + name + "_system_" +
           (chinese ? "zh" : "en") + ".txt";
}

// Plain substring search that respects letter case and stops at the first hit. Values that are not
// strings are skipped, and keys are not searched.
bool any_text_contains(const Json& texts, const std::string& part) {
    for (const auto& [key, value] : texts.items()) {
        if (value.is_string() && value.get<std::string>().find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string join(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? separator : "") + lines[i];
    }
    return text;
}

// One character per name; a later entry of the same name updates it in place.
std::vector<std::pair<std::string, Json>> characters_by_name(const Json& entries) {
    std::vector<std::pair<std::string, Json>> characters;
    if (!entries.is_array()) {
        return characters;
    }
    for (const Json& entry : entries) {
        const std::string name = string_or(entry, "original_name");
        // A linear search over a vector keeps the characters in order of first appearance, which
        // is also their order in the prompt. Entries A, B, A give two results: A with the data of
        // its second entry, then B.
        const auto known =
            std::find_if(characters.begin(), characters.end(),
                         [&](const auto& character) { return character.first == name; });
        if (known != characters.end()) {
            known->second = entry;
        } else {
            characters.emplace_back(name, entry);
        }
    }
    return characters;
}

} // namespace

std::string PromptBuilder::get_system_default(const PromptSettings& settings, int prompt_preset) {
    // template_path would also map an unknown id to the common template, but in the language of
    // the target. This branch is what pins the fallback to Chinese.
    if (prompt_preset != COMMON && prompt_preset != COT && prompt_preset != THINK) {
        return load_prompt_template(template_path(COMMON, true));
    }
    return load_prompt_template(template_path(prompt_preset, settings.chinese_target));
}

std::string PromptBuilder::build_system(const PromptSettings& settings,
                                        const std::string& source_lang) {
    // The check has to come before the dereference below, because an empty `built_in_prompt` means
    // that the user's own text is in use and there is no id to look up.
    if (!settings.built_in_prompt) {
        throw std::invalid_argument("build_system needs a built-in prompt (100, 200 or 300)");
    }
    return strip_text(_replace_language_placeholders(
        get_system_default(settings, *settings.built_in_prompt), settings, source_lang));
}

std::string PromptBuilder::_replace_language_placeholders(const std::string& prompt_text,
                                                          const PromptSettings& settings,
                                                          const std::string& source_lang) {
    return replace_language_placeholders(prompt_text, source_lang, settings.target_language);
}

std::string PromptBuilder::build_source_text(const PromptSettings&, const Json& source_text_dict) {
    return number_source_text(source_text_dict, true);
}

std::string PromptBuilder::number_source_text(const Json& source_text_dict,
                                              bool trim_trailing_space) {
    // Numbers come from an item's position in the map, not from its key, so the first item is 1
    // whatever its key says.
    std::vector<std::string> numbered;
    std::size_t n = 0;
    for (const auto& [key, value] : source_text_dict.items()) {
        const std::string number = std::to_string(++n);
        // A value that is not a string is written as its JSON text, so it still takes up a number
        // and the items after it keep their positions.
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (text.find('\n') == std::string::npos) {
            numbered.push_back(number + "." + text);
            continue;
        }
        // A two-line item in second place, "a" then "b", becomes 2.[ followed by "2.2.,a", and
        // "2.1.,b" on separate lines, quotes included, and a closing ] on its own line.
        const std::vector<std::string> lines = split_lines(text);
        std::string block = number + ".[";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            // One blank after the last word is usually an artefact of the source file; the
            // model would copy it inside the quotes.
            if (trim_trailing_space && line.size() >= 2 && line.back() == ' ' &&
                line[line.size() - 2] != ' ') {
                line.pop_back();
            }
            // The sub-number is the count of lines left, this one included: with three lines, i =
            // 0, 1, 2 gives 3, 2, 1. The last sub-line is therefore always 1 and is the one
            // without a trailing comma.
            block += "\n\"" + number + "." + std::to_string(lines.size() - i) + ".," + line + "\"" +
                     (i + 1 < lines.size() ? "," : "");
        }
        numbered.push_back(block + "\n]");
    }
    return join(numbered, "\n");
}

std::string PromptBuilder::build_glossary_prompt(const PromptSettings& settings,
                                                 const Json& input_dict) {
    return glossary_block(settings.glossary_entries, input_dict, settings.chinese_target);
}

std::string PromptBuilder::build_ntl_prompt(const PromptSettings& settings,
                                            const Json& input_dict) {
    return non_translation_block(settings.exclusion_entries, input_dict, settings.chinese_target);
}

std::string PromptBuilder::build_characterization(const PromptSettings& settings,
                                                  const Json& input_dict) {
    // The three arrays are parallel: index i picks the JSON field and its label in either
    // language. A new field needs an entry at the same index in all three, and the sizes raised to
    // match.
    static constexpr std::array<const char*, 6> FIELDS = {
        "translated_name", "gender", "age", "personality", "speech_style", "additional_info"};
    static constexpr std::array<const char*, 6> CHINESE_LABELS = {
        "\n- 译名：", "\n- 性别：", "\n- 年龄：", "\n- 性格：", "\n- 说话方式：", "\n- 补充信息："};
    static constexpr std::array<const char*, 6> ENGLISH_LABELS = {
        "\n- Translated_name：", "\n- Gender：",       "\n- Age：",
        "\n- Personality：",     "\n- Speech_style：", "\n- Additional_info："};
    const bool chinese = settings.chinese_target;
    std::string profiles;
    for (const auto& [name, entry] : characters_by_name(settings.character_entries)) {
        // Characters whose original name does not occur in this chunk are left out, so the block
        // grows with the chunk's cast and not with the whole table.
        if (!any_text_contains(input_dict, name)) {
            continue;
        }
        profiles += "\n【" + name + "】";
        for (std::size_t i = 0; i < FIELDS.size(); ++i) {
            // Missing details leave no empty label behind. An entry with just a gender produces
            // the name line and one "Gender" line.
            if (const std::string field = string_or(entry, FIELDS[i]); !field.empty()) {
                profiles += (chinese ? CHINESE_LABELS[i] : ENGLISH_LABELS[i]) + field;
            }
        }
        profiles += "\n";
    }
    // The heading is added last, so that a chunk without known characters yields an empty string,
    // which generate_prompt then drops from both prompt and log.
    if (profiles.empty()) {
        return {};
    }
    return (chinese ? "\n###角色介绍" : "\n###Character Introduction") + profiles;
}

// The heading makes this block non-empty even when the text is empty, so the switch in the
// settings alone decides whether it appears. build_writing_style works the same way.
std::string PromptBuilder::build_world_building(const PromptSettings& settings) {
    return std::string(settings.chinese_target ? "\n###背景设定" : "\n###Background Setting") +
           "\n" + settings.world_building_text + "\n";
}

std::string PromptBuilder::build_writing_style(const PromptSettings& settings) {
    return std::string(settings.chinese_target ? "\n###翻译风格" : "\n###Writing Style") + "\n" +
           settings.writing_style_text + "\n";
}

std::string PromptBuilder::build_translation_example(const PromptSettings& settings) {
    const Json& examples = settings.example_entries;
    if (!examples.is_array() || examples.empty()) {
        return {};
    }
    const bool chinese = settings.chinese_target;
    std::string block = chinese ? "\n###翻译示例\n" : "\n###Translation Example\n";
    std::size_t i = 0;
    for (const Json& example : examples) {
        const std::string n = std::to_string(++i);
        const std::string src = string_or(example, "src");
        const std::string dst = string_or(example, "dst");
        // The newline goes before the second and later pairs, so the block ends right after the
        // last translation. Argument {0} is used twice in the format, giving both lines of a pair
        // the same number.
        if (i > 1) {
            block += '\n';
        }
        block += chinese
                     ? fmt::format("  -原文{0}：{1}\n  -译文{0}：{2}", n, src, dst)
                     : fmt::format("  -Original {0}: {1}\n  -Translation {0}: {2}", n, src, dst);
    }
    return block;
}

// The <previous> tags separate the context from the text to translate, which gets its own
// <textarea> tags in the same user message.
std::string PromptBuilder::build_pre_text(const PromptSettings& settings,
                                          const std::vector<std::string>& previous_text_list) {
    return std::string(settings.chinese_target ? "###上文内容\n" : "###Previous text\n") +
           "<previous>\n" + join(previous_text_list, "\n") + "\n</previous>\n";
}

std::string PromptBuilder::build_userQueryPrefix(const PromptSettings& settings) {
    return settings.chinese_target
               ? " ###这是你接下来的翻译任务，原文文本如下\n"
               : " ###This is your next translation task, the original text is as follows\n";
}

// Same wording as build_userQueryPrefix but without the leading blank; a change to one usually
// belongs in the other, so that the example turn keeps resembling the real one.
std::string PromptBuilder::build_userExamplePrefix(const PromptSettings& settings) {
    return settings.chinese_target
               ? "###这是你接下来的翻译任务，原文文本如下\n"
               : "###This is your next translation task, the original text is as follows\n";
}

// The sample answer opens with the same sentence as the COMMON pre-reply, so the example and the
// final assistant message agree in form.
std::string PromptBuilder::build_modelExamplePrefix(const PromptSettings& settings) {
    return build_modelResponsePrefix(settings, COMMON) + "\n";
}

std::string PromptBuilder::build_modelResponsePrefix(const PromptSettings& settings,
                                                     int prompt_id) {
    const bool chinese = settings.chinese_target;
    // COT alone gets its own sentence, which announces reasoning as well as a translation; other
    // ids get the general one.
    if (prompt_id == COT) {
        return chinese ? "我完全理解了翻译的步骤与原则，我将遵循您的指示进行翻译，并深入思考和解释:"
                       : "I have fully understood the steps and principles of translation. I will "
                         "follow your instructions to perform the translation and provide in-depth "
                         "thinking and explanations:";
    }
    return chinese ? "我完全理解了翻译的要求与原则，我将遵循您的指示进行翻译，以下是对原文的翻译:"
                   : "I have fully understood the translation requirements and principles. I will "
                     "follow your instructions to perform the translation. Below is my translation "
                     "of the original text:";
}

PromptParts PromptBuilder::generate_prompt(const PromptSettings& settings,
                                           const Json& source_text_dict,
                                           const std::vector<std::string>& previous_text_list,
                                           const std::string& source_lang) {
    PromptParts prompt;
    const std::optional<int> selection = settings.built_in_prompt;
    // A user's prompt has its language placeholders filled in too, but it is neither loaded from a
    // template nor passed through strip_text.
    prompt.system =
        selection ? build_system(settings, source_lang)
                  : _replace_language_placeholders(settings.custom_prompt, settings, source_lang);

    // Each block only when its switch is on; an empty block is left out of the log too.
    auto add_block = [&](bool on, const std::function<std::string()>& build) {
        // The builder is passed as a callable so that a block that is switched off costs nothing,
        // which matters for the glossary, where the terms are matched against the chunk's texts.
        if (!on) {
            return;
        }
        if (const std::string block = build(); !block.empty()) {
            prompt.system += block;
            prompt.extra_log.push_back(block);
        }
    };
    add_block(settings.glossary, [&] { return build_glossary_prompt(settings, source_text_dict); });
    add_block(settings.exclusion_list,
              [&] { return build_ntl_prompt(settings, source_text_dict); });
    add_block(settings.characters,
              [&] { return build_characterization(settings, source_text_dict); });
    add_block(settings.world_building, [&] { return build_world_building(settings); });
    add_block(settings.writing_style, [&] { return build_writing_style(settings); });
    add_block(settings.translation_examples, [&] { return build_translation_example(settings); });

    // An empty `selection` compares unequal to COMMON, so a user prompt gets no example pair;
    // neither do COT and THINK.
    if (settings.few_shot && selection == COMMON) {
        const auto [example_source, example_translation] = few_shot::build_translation_sample(
            source_text_dict, source_lang, settings.target_language);
        // The pair is added whole or not at all, since a user turn without its assistant answer
        // would break the alternation of roles before the real task.
        if (!example_source.empty() && !example_translation.empty()) {
            prompt.messages.push_back(chat_message("user", build_userExamplePrefix(settings) +
                                                               "<textarea>\n" + example_source +
                                                               "\n</textarea>"));
            prompt.messages.push_back(
                chat_message("assistant", build_modelExamplePrefix(settings) + "<textarea>\n" +
                                              example_translation + "\n</textarea>"));
            prompt.extra_log.push_back("原文示例已添加：\n" + example_source);
            prompt.extra_log.push_back("译文示例已添加：\n" + example_translation);
        }
    }

    std::string previous;
    // `previous_lines` acts as a switch here: any value other than 0 sends the whole list, so the
    // list must already have the wanted length.
    if (settings.previous_lines != 0 && !previous_text_list.empty()) {
        previous = build_pre_text(settings, previous_text_list);
        prompt.extra_log.push_back("###上文内容\n" + join(previous_text_list, "\n"));
    }
    // The real task comes after the example pair, and the context shares its message instead of
    // forming a user turn of its own.
    prompt.messages.push_back(
        chat_message("user", previous + "\n" + build_userQueryPrefix(settings) + "<textarea>\n" +
                                 build_source_text(settings, source_text_dict) + "\n</textarea>"));

    // Ends the conversation on an assistant turn for the model to carry on from. The test also
    // guarantees that `selection` holds a value when it is dereferenced.
    if (settings.few_shot && (selection == COMMON || selection == COT)) {
        prompt.messages.push_back(
            chat_message("assistant", build_modelResponsePrefix(settings, *selection)));
    }
    return prompt;
}

} // namespace lirane
