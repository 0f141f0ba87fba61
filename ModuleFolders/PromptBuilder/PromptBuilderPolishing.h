#pragma once

#include "Base/Json.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"

#include <string>
#include <utility>
#include <vector>

namespace lirane {

// The prompt of a polishing request: the polishing instructions (shipped template or the
// user's prompt), glossary, non-translation list and style sections, optional context, and the
// numbered texts, either the source alone or source and first translation.
class PromptBuilderPolishing {
public:
    // The template of the configured mode; with default settings, the translation mode's.
    static std::string get_system_default(const PromptSettings& settings = {});
    static std::string build_system(const PromptSettings& settings);

    static std::string build_glossary_prompt(const PromptSettings& settings, const Json& texts);
    static std::string build_ntl_prompt(const PromptSettings& settings, const Json& texts);
    static std::string build_writing_style(const PromptSettings& settings);
    static std::string build_pre_text(const PromptSettings& settings,
                                      const std::vector<std::string>& lines);
    static std::string build_source_prefix(const PromptSettings& settings);
    static std::pair<std::string, std::string>
    build_translated_prefix(const PromptSettings& settings);

    static PromptParts generate_prompt(const PromptSettings& settings, const Json& source_text_dict,
                                       const Json& translation_text_dict,
                                       const std::vector<std::string>& previous_text_list);
};

} // namespace lirane
