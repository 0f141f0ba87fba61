#pragma once

#include "Base/Json.h"

#include <filesystem>
#include <map>
#include <shared_mutex>
#include <string>

namespace lirane {

// Interface texts are written in Chinese in the program; the tables under
// Resource/Localization give each text in the other interface languages.
class Localization {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "简中";

    static Localization& instance();

    // Replaces the table with the entries of every "*.json" file of the folder (not
    // recursive), in file-name order; a later file's entry replaces an earlier one as a
    // whole. A file that cannot be read or parsed is reported and skipped.
    void load_translations(const std::filesystem::path& folder);
    void set_language(std::string language);
    const std::string& language() const;

    // The text in the current language, or the text itself when the table has no
    // (non-empty) entry for it.
    std::string tra(const std::string& text) const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, Json, std::less<>> table_;
    std::string language_ = DEFAULT_LANGUAGE;
};

} // namespace lirane
