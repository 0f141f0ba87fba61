#include "ModuleFolders/PromptBuilder/FewShotSample.h"

#include "Base/Regex.h"
#include "ModuleFolders/PromptBuilder/PromptBuilder.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <algorithm>
#include <map>
#include <set>

namespace lirane::few_shot {

namespace {

constexpr std::size_t MAX_SAMPLE_CHARACTERS = 80;
constexpr std::size_t MAX_SAMPLES = 3;
constexpr std::size_t CLUSTER_DISTANCE = 3;

struct SampleLanguage {
    const char* word;
    const char* run_pattern; // nullptr: sources always get the fixed pair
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

// Items that are nothing but a masked run, and overlong ones, teach the model nothing.
std::vector<std::string> filtered(const std::vector<std::string>& items, const std::string& word) {
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        const auto characters = text_characters(item);
        const std::size_t tail = characters.size() - std::min<std::size_t>(3, characters.size());
        const bool digit_at_end =
            std::any_of(characters.begin() + static_cast<long>(tail), characters.end(),
                        [](std::string_view c) { return is_digits(c); });
        if ((item.starts_with(word) && digit_at_end) || characters.size() > MAX_SAMPLE_CHARACTERS) {
            continue;
        }
        kept.push_back(item);
    }
    return kept;
}

std::set<std::string_view> characters_without_digits(std::string_view text) {
    std::set<std::string_view> characters;
    for (const std::string_view c : text_characters(text)) {
        if (!is_digits(c)) {
            characters.insert(c);
        }
    }
    return characters;
}

std::size_t symmetric_difference_size(const std::set<std::string_view>& a,
                                      const std::set<std::string_view>& b) {
    std::vector<std::string_view> difference;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                  std::back_inserter(difference));
    return difference.size();
}

} // namespace

std::pair<std::vector<std::string>, std::vector<std::string>>
build_adaptive_translation_sample(const Json& source_text_dict, const std::string& source_language,
                                  const std::string& target_language) {
    const SampleLanguage* source = sample_language(source_language);
    const SampleLanguage* target = sample_language(target_language);
    std::vector<std::string> sources;
    std::vector<std::string> translations;
    if (source == nullptr || target == nullptr || source->run_pattern == nullptr) {
        return {};
    }
    const Regex runs(source->run_pattern);
    int counter = 1;
    for (const auto& [key, value] : source_text_dict.items()) {
        if (!value.is_string() || !runs.search(value.get<std::string>())) {
            continue;
        }
        const std::string text = value.get<std::string>();
        const std::string number = std::to_string(counter++);
        sources.push_back(runs.replace(text, source->word + number));
        translations.push_back(runs.replace(text, target->word + number));
    }
    sources = replace_and_increment(clean_list(filtered(sources, source->word)), source->word);
    translations =
        replace_and_increment(clean_list(filtered(translations, target->word)), target->word);
    return {sources, translations};
}

std::vector<std::string> clean_list(const std::vector<std::string>& items) {
    std::vector<std::set<std::string_view>> cluster_heads;
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        const auto characters = characters_without_digits(item);
        const bool joins =
            std::any_of(cluster_heads.begin(), cluster_heads.end(), [&](const auto& head) {
                return symmetric_difference_size(head, characters) < CLUSTER_DISTANCE;
            });
        if (!joins) {
            cluster_heads.push_back(characters);
            kept.push_back(item);
        }
    }
    return kept;
}

std::vector<std::string> replace_and_increment(const std::vector<std::string>& items,
                                               const std::string& sample_word) {
    // Letters A to X; Y and Z are left out so that labels never read like words.
    constexpr int LETTERS = 24;
    const Regex numbered_word(escape_pattern(sample_word) + R"(\d{1,2})");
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
        build_adaptive_translation_sample(source_text_dict, language, target_language);
    if (sources.empty()) {
        sources = {source->word};
        translations = {target->word};
    }
    auto numbered = [](std::vector<std::string> items) {
        items.resize(std::min(items.size(), MAX_SAMPLES));
        Json dict = Json::object();
        for (std::size_t i = 0; i < items.size(); ++i) {
            dict[std::to_string(i)] = items[i];
        }
        return PromptBuilder::number_source_text(dict, false);
    };
    return {numbered(std::move(sources)), numbered(std::move(translations))};
}

} // namespace lirane::few_shot
