#include "ModuleFolders/PromptBuilder/FewShotSample.h"

#include "Base/Regex.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <algorithm>
#include <map>
#include <optional>

namespace lirane::few_shot {

namespace {

constexpr std::size_t MAX_SAMPLE_CHARACTERS = 80;
constexpr std::size_t MAX_SAMPLES = 3;
constexpr std::size_t CLUSTER_DISTANCE = 3;

std::string numbered_word_pattern(const std::string& word) {
    return escape_pattern(word) + R"(\d{1,2})";
}

// A language's sample word, with its patterns compiled once for every chunk of every task.
struct SampleLanguage {
    SampleLanguage(const char* sample_word, const char* run_pattern)
        : word(sample_word), numbered_word(numbered_word_pattern(word)) {
        if (run_pattern != nullptr) {
            runs.emplace(run_pattern);
        }
    }

    std::string word;
    std::optional<Regex> runs; // absent: sources always get the fixed pair
    Regex numbered_word;       // the word with the number masking gave it
};

const std::map<std::string, SampleLanguage>& sample_languages() {
    static const std::map<std::string, SampleLanguage> languages = {
        {"japanese", {"例示テキスト", R"([\x{3041}-\x{3096}\x{30A0}-\x{30FF}\x{4E00}-\x{9FAF}]+)"}},
        {"korean", {"예시 텍스트", R"([\x{AC00}-\x{D7AF}]+)"}},
        {"russian", {"Пример текста", R"([\x{0400}-\x{04FF}]+)"}},
        {"chinese_simplified", {"示例文本", R"([\x{4E00}-\x{9FA5}]+)"}},
        {"chinese_traditional",
         {"翻譯示例文本", R"([\x{3400}-\x{4DBF}\x{4E00}-\x{9FFF}\x{F900}-\x{FAFF}]+)"}},
        {"english", {"Sample Text", nullptr}},
        {"spanish", {"Texto de ejemplo", "[a-zA-ZÁÉÍÓÚÑáéíóúñÜü]+"}},
        {"french", {"Exemple de texte", "[a-zA-ZÀ-ÿ]+"}},
        {"german", {"Beispieltext", "[a-zA-ZÄÖÜäöüß]+"}},
        {"indonesian", {"Contoh Teks", "[a-zA-ZÀ-ÿ]+"}},
    };
    return languages;
}

const SampleLanguage* sample_language(const std::string& name) {
    const auto found = sample_languages().find(name);
    return found != sample_languages().end() ? &found->second : nullptr;
}

// Sample word plus counter becomes sample word, item letter, "-" and a running number.
std::vector<std::string> relabel(const std::vector<std::string>& items,
                                 const std::string& sample_word, const Regex& numbered_word) {
    // Letters A to X; Y and Z are left out so that labels never read like words.
    constexpr int LETTERS = 24;
    std::vector<std::string> relabelled;
    int item_with_word = 0;
    for (const std::string& item : items) {
        const auto matches = numbered_word.find_all(item);
        if (matches.empty()) {
            relabelled.push_back(item);
            continue;
        }
        const char letter = static_cast<char>('A' + item_with_word++ % LETTERS);
        std::string text;
        std::size_t copied = 0;
        int running = 0;
        for (const RegexMatch& match : matches) {
            text.append(item, copied, match.start() - copied);
            text += sample_word + letter + "-" + std::to_string(++running);
            copied = match.end();
        }
        relabelled.push_back(text.append(item, copied));
    }
    return relabelled;
}

// Items that are nothing but a masked run, and overlong ones, teach the model nothing.
// Masking has already checked the text as UTF-8, so characters are counted on the bytes:
// most items of a chunk are looked at here, and splitting each one cost more than masking it.
bool teaches(std::string_view item, std::string_view word) {
    if (character_count(item) > MAX_SAMPLE_CHARACTERS) {
        return false;
    }
    if (!item.starts_with(word)) {
        return true;
    }
    std::size_t end = item.size();
    for (int last = 0; last < 3 && end > 0; ++last) {
        const std::size_t start = previous_character(item, end);
        if (is_digits(item.substr(start, end - start))) {
            return false; // it begins and ends with a masked run
        }
        end = start;
    }
    return true;
}

std::vector<CharacterKey> characters_without_digits(std::string_view text) {
    // One pass over the text instead of a digit test per character.
    static const Regex digit(R"(\d)");
    return distinct_character_keys(digit.replace(text, ""));
}

// Keeps the first of every group of items made of nearly the same characters, one item at a
// time, so that a caller can stop once it holds enough.
class ShapeGroups {
public:
    // Whether the item starts a new group (and so is kept).
    bool admit(std::string_view item) {
        auto characters = characters_without_digits(item);
        const bool joins = std::any_of(heads_.begin(), heads_.end(), [&](const auto& head) {
            return symmetric_difference_size(head, characters) < CLUSTER_DISTANCE;
        });
        if (!joins) {
            heads_.push_back(std::move(characters));
        }
        return !joins;
    }

private:
    std::vector<std::vector<CharacterKey>> heads_;
};

// One side of the sample (the masked sources or the masked translations): the items that
// teach something and have a shape of their own, in chunk order, up to the limit.
class SampleSide {
public:
    SampleSide(const SampleLanguage& language, std::size_t limit)
        : language_(language), limit_(limit) {}

    bool full() const { return kept_.size() >= limit_; }
    // `runs` are the source language's runs in `text`; each becomes the sample word and the
    // item's number.
    void offer(const std::string& text, const std::vector<RegexSpan>& runs,
               const std::string& number) {
        if (full()) {
            return;
        }
        std::string masked;
        std::size_t copied = 0;
        for (const auto& [start, end] : runs) {
            masked.append(text, copied, start - copied);
            masked += language_.word;
            masked += number;
            copied = end;
        }
        masked.append(text, copied);
        if (teaches(masked, language_.word) && shapes_.admit(masked)) {
            kept_.push_back(std::move(masked));
        }
    }
    std::vector<std::string> labelled() const {
        return relabel(kept_, language_.word, language_.numbered_word);
    }

private:
    const SampleLanguage& language_;
    std::size_t limit_;
    ShapeGroups shapes_;
    std::vector<std::string> kept_;
};

} // namespace

std::pair<std::vector<std::string>, std::vector<std::string>>
build_adaptive_translation_sample(const Json& source_text_dict, const std::string& source_language,
                                  const std::string& target_language, std::size_t max_items) {
    const SampleLanguage* source = sample_language(source_language);
    const SampleLanguage* target = sample_language(target_language);
    if (source == nullptr || target == nullptr || !source->runs) {
        return {};
    }
    const Regex& runs = *source->runs;
    SampleSide sources(*source, max_items);
    SampleSide translations(*target, max_items);
    int counter = 1;
    for (const auto& [key, value] : source_text_dict.items()) {
        if (sources.full() && translations.full()) {
            break; // later items cannot change the first ones kept
        }
        if (!value.is_string()) {
            continue;
        }
        const auto& text = value.get_ref<const std::string&>();
        std::vector<RegexSpan> found;
        runs.for_each_span(
            text, [&](std::size_t start, std::size_t end) { found.emplace_back(start, end); });
        if (found.empty()) {
            continue;
        }
        const std::string number = std::to_string(counter++);
        sources.offer(text, found, number);
        translations.offer(text, found, number);
    }
    return {sources.labelled(), translations.labelled()};
}

std::vector<std::string> clean_list(const std::vector<std::string>& items) {
    ShapeGroups shapes;
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        if (shapes.admit(item)) {
            kept.push_back(item);
        }
    }
    return kept;
}

std::vector<std::string> replace_and_increment(const std::vector<std::string>& items,
                                               const std::string& sample_word) {
    return relabel(items, sample_word, Regex(numbered_word_pattern(sample_word)));
}

std::pair<std::string, std::string> build_translation_sample(const Json& source_text_dict,
                                                             const std::string& source_lang,
                                                             const std::string& target_language) {
    const std::string language = TranslatorUtil::map_language_code_to_name(source_lang);
    const SampleLanguage* source = sample_language(language);
    const SampleLanguage* target = sample_language(target_language);
    if (language == "un" || source == nullptr || target == nullptr) {
        return {};
    }
    auto [sources, translations] =
        build_adaptive_translation_sample(source_text_dict, language, target_language, MAX_SAMPLES);
    if (sources.empty()) {
        sources = {source->word};
        translations = {target->word};
    }
    auto numbered = [](const std::vector<std::string>& items) {
        Json dict = Json::object();
        for (std::size_t i = 0; i < items.size(); ++i) {
            dict[std::to_string(i)] = items[i];
        }
        return PromptBuilder::number_source_text(dict, false);
    };
    return {numbered(sources), numbered(translations)};
}

} // namespace lirane::few_shot
