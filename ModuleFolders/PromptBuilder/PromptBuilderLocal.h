#pragma once

#include "Base/Json.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/PromptBuilder/PromptSettings.h"

#include <string>
#include <vector>

namespace lirane {

// The prompt for a local OpenAI-compatible server (platform `LocalLLM`): its own short
// template, the glossary, and the numbered lines; small local models do better without the
// other blocks.
class PromptBuilderLocal {
public:
    static std::string get_system_default(const PromptSettings& settings);
    static std::string build_system(const PromptSettings& settings, const std::string& source_lang);
    static PromptParts generate_prompt_LocalLLM(const PromptSettings& settings,
                                                const Json& source_text_dict,
                                                const std::vector<std::string>& previous_text_list,
                                                const std::string& source_lang);
};

} // namespace lirane
