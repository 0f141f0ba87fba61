#pragma once

#include "Base/Json.h"
#include "Base/Regex.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lirane {

// Program codes inside texts (engine escape codes, markup, format placeholders) that the model
// must hand back untouched. Codes at the ends of a text are cut off and held back; codes inside
// it become numbered placeholders.
class CodeSegments {
public:
    // No more placeholders than this per chunk; further codes stay in the text.
    static constexpr int MAX_PLACEHOLDERS = 50;

    // The patterns of `regex_file` (a JSON array of objects with a `regex` member) come first,
    // then those of the non-translation entries (`regex`, else `markers` as a literal).
    CodeSegments(const Json& exclusion_list, const std::filesystem::path& regex_file);

    // Cuts codes off both ends of one text, appending {`prefix`, `pattern`}
    // records to `prefixes` and putting {`suffix`, `pattern`} records in front of `suffixes`.
    std::string _process_affixes(const std::string& key, std::string text, Json& prefixes,
                                 Json& suffixes) const;
    // Placeholders over a whole chunk; records go to `placeholder_order`.
    void _replace_special_placeholders(Json& texts, Json& placeholder_order,
                                       bool arrow_style) const;

    static std::string _restore_special_placeholders(const std::string& key, std::string text,
                                                     const Json& records);
    static std::string _restore_affixes(const std::string& text, const Json& prefixes,
                                        const Json& suffixes);

    const std::vector<Regex>& patterns() const { return patterns_; }

private:
    void add_pattern(const std::string& pattern);

    std::vector<Regex> patterns_;
};

} // namespace lirane
