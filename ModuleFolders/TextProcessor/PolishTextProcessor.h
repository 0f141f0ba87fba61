#pragma once

#include "Base/Json.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

#include <string>

namespace lirane {

// The polishing counterpart of TextProcessor: replacement tables before and after the request
// and list-number protection. Holds nothing per request, so one serves a whole polishing run.
class PolishTextProcessor {
public:
    explicit PolishTextProcessor(const Json& config);

    Json replace_all(const Json& text_dict) const;
    Json restore_all(const Json& text_dict) const;

    std::string replace_before_translation(const std::string& text) const;
    std::string replace_after_translation(const std::string& text) const;

private:
    ReplacementRules pre_rules_;
    ReplacementRules post_rules_;
    // The switches of the settings it was built from, read once.
    bool pre_replace_;
    bool post_replace_;
};

} // namespace lirane
