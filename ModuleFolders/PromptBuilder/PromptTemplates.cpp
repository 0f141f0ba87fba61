/*
 * Loads prompt templates through a process-wide cache and fills in their language placeholders.
 * The cache hands out references to the stored text, which callers must copy before changing;
 * replace_language_placeholders therefore takes its prompt by value.
 */
#include "ModuleFolders/PromptBuilder/PromptTemplates.h"

#include "Base/TextFile.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <map>
#include <mutex>

namespace lirane {

// The lock is held while the file is read, so threads asking for the same new template at once
// read it only once. If the read throws, nothing is stored and the next call tries again.
const std::string& load_prompt_template(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::string> loaded;
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(path); found != loaded.end()) {
        return found->second;
    }
    // Map nodes stay where they are, so the reference outlives later insertions.
    return loaded.emplace(path, strip_text(read_text_file(path))).first->second;
}

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop: "a" to "aa" turns "aba" into "aabaa".
std::string replace_every(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

std::string replace_language_placeholders(std::string prompt, const std::string& source_lang,
                                          const std::string& target_language) {
    const auto names = TranslatorUtil::get_language_display_names(source_lang, target_language);
    const bool chinese = TranslatorUtil::is_chinese_target(target_language);
    prompt = replace_every(std::move(prompt), "{source_language}",
                           chinese ? names.source_chinese : names.source_english);
    return replace_every(std::move(prompt), "{target_language}",
                         chinese ? names.target_chinese : names.target_english);
}

} // namespace lirane
