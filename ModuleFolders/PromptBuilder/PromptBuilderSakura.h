#pragma once

#include "Base/Json.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"

#include <string>
#include <vector>

namespace lirane {

// The prompt for a Sakura Japanese-to-Chinese model (platform `sakura`): the model's own fixed
// system prompt and its instruction format, which always asks for Japanese into Chinese.
class PromptBuilderSakura {
public:
    static std::string get_system_default(const PromptSettings& settings);
    static std::string build_system(const PromptSettings& settings, const std::string& source_lang);
    // "src->dst" lines (with " #info" when there is a remark) for the terms in the chunk,
    // matched case-sensitively.
    static std::string build_glossary(const PromptSettings& settings, const Json& input_dict);
    static PromptParts generate_prompt_sakura(const PromptSettings& settings,
                                              const Json& source_text_dict,
                                              const std::vector<std::string>& previous_text_list,
                                              const std::string& source_lang);
};

} // namespace lirane
