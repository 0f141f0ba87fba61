#pragma once

#include "Base/Json.h"
#include "Base/VendorTraits.h"
#include "ModuleFolders/TextProcessor/CodeSegments.h"
#include "ModuleFolders/TextProcessor/LineAffixes.h"
#include "ModuleFolders/TextProcessor/ReplacementRules.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lirane {

// What the preparation of a chunk held back, all keyed by the chunk keys; the task keeps it
// between the request and the restoration.
struct TextRestoreRecords {
    Json prefix_codes = Json::object();
    Json suffix_codes = Json::object();
    Json placeholder_order = Json::object();
    std::unordered_map<std::string, LineAffixRecord> affix_whitespace_storage;
};

struct PreparedTexts {
    Json texts; // what the prompt builder numbers and sends
    TextRestoreRecords records;
};

// Prepares the texts of one translation chunk for the model and undoes the preparation on the
// checked translations. Built per round from the task settings and the placeholder style of
// the platform's protocol.
class TextProcessor {
public:
    static constexpr const char* REGEX_FILE = "./Resource/Regex/regex.json";

    explicit TextProcessor(const Json& config, const std::filesystem::path& regex_file = REGEX_FILE,
                           PlaceholderStyle style = PlaceholderStyle::BRACKETS);

    // `text_dict` maps "0", "1", ... to texts; it is not changed.
    PreparedTexts replace_all(std::string_view source_lang, const Json& text_dict) const;
    Json restore_all(const Json& text_dict, const TextRestoreRecords& records) const;

    std::string replace_before_translation(const std::string& text) const;
    std::string replace_after_translation(const std::string& text) const;

    const CodeSegments& code_segments() const { return code_segments_; }

private:
    ReplacementRules pre_rules_;
    ReplacementRules post_rules_;
    CodeSegments code_segments_;
    PlaceholderStyle style_;
    // The switches of the settings it was built from, read once.
    bool pre_replace_;
    bool post_replace_;
    bool auto_codes_;
};

} // namespace lirane
