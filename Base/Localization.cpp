#include "Base/Localization.h"

#include "Base/Console.h"
#include "Base/TextFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <mutex>
#include <vector>

namespace lirane {

namespace {

// An entry maps languages to texts; a group maps texts to entries.
bool is_entry(const Json& member) {
    return !member.empty() &&
           std::all_of(member.begin(), member.end(), [](const Json& v) { return v.is_string(); });
}

} // namespace

Localization& Localization::instance() {
    static Localization localization;
    return localization;
}

void Localization::load_translations(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory listings come in no fixed order; sorting makes "the later file wins"
    // the same on every machine.
    std::sort(files.begin(), files.end());

    std::map<std::string, Json, std::less<>> table;
    for (const auto& file : files) {
        try {
            const auto content = parse_json(read_text_file(file), file.string());
            if (!content.is_object()) {
                throw std::runtime_error("the top level is not an object");
            }
            // A file holds entries (a text with its translations by language) at the top
            // level, or groups of them (by page, usually); the groups carry no meaning. A file
            // counts only when all of it is readable.
            std::map<std::string, Json, std::less<>> entries_of_file;
            for (const auto& [name, member] : content.items()) {
                if (!member.is_object()) {
                    throw std::runtime_error("\"" + name + "\" is neither an entry nor a group");
                }
                if (is_entry(member)) {
                    entries_of_file[name] = member;
                    continue;
                }
                for (const auto& [text, languages] : member.items()) {
                    entries_of_file[text] = languages;
                }
            }
            for (auto& [text, languages] : entries_of_file) {
                table[text] = std::move(languages);
            }
        } catch (const std::exception& e) {
            Console::instance().log(fmt::format("[red]Error loading translation file {}: {}[/]",
                                                Console::escape(file.filename().string()),
                                                Console::escape(e.what())));
        }
    }
    std::unique_lock lock(mutex_);
    table_ = std::move(table);
}

void Localization::set_language(std::string language) {
    std::unique_lock lock(mutex_);
    language_ = std::move(language);
}

const std::string& Localization::language() const {
    std::shared_lock lock(mutex_);
    return language_;
}

std::string Localization::tra(const std::string& text) const {
    std::shared_lock lock(mutex_);
    const auto entry = table_.find(text);
    if (entry == table_.end() || !entry->second.is_object()) {
        return text;
    }
    const auto translated = entry->second.find(language_);
    if (translated == entry->second.end() || !translated->is_string() ||
        translated->get_ref<const std::string&>().empty()) {
        return text;
    }
    return translated->get<std::string>();
}

} // namespace lirane
