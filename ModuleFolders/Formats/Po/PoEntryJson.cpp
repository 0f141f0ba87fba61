#include "ModuleFolders/Formats/Po/PoEntryJson.h"

namespace lirane {

namespace {

Json optional_json(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

std::optional<std::string> optional_text(const Json& extra, const char* key) {
    const auto found = extra.find(key);
    if (found == extra.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::string text(const Json& extra, const char* key) {
    return optional_text(extra, key).value_or("");
}

std::vector<std::string> texts(const Json& extra, const char* key) {
    std::vector<std::string> result;
    const auto found = extra.find(key);
    if (found != extra.end() && found->is_array()) {
        for (const auto& value : *found) {
            if (value.is_string()) {
                result.push_back(value.get<std::string>());
            }
        }
    }
    return result;
}

} // namespace

Json po_entry_extra(const PoEntry& entry) {
    Json occurrences = Json::array();
    for (const auto& [file, line] : entry.references) {
        occurrences.push_back(Json::array({file, line}));
    }
    Json extra = {
        {"msgctxt", optional_json(entry.msgctxt)},
        {"msgid_plural", entry.msgid_plural},
        {"comment", entry.extracted_comments},
        {"tcomment", entry.translator_comments},
        {"occurrences", std::move(occurrences)},
        {"flags", entry.flags},
        {"previous_msgid", optional_json(entry.previous_msgid)},
        {"previous_msgctxt", optional_json(entry.previous_msgctxt)},
    };
    if (entry.previous_msgid_plural) {
        extra["previous_msgid_plural"] = *entry.previous_msgid_plural;
    }
    extra["linenum"] = entry.line ? Json(*entry.line) : Json(nullptr);
    return extra;
}

PoEntry po_entry_from_extra(const Json& extra) {
    PoEntry entry;
    if (!extra.is_object()) {
        return entry;
    }
    entry.msgctxt = optional_text(extra, "msgctxt");
    entry.msgid_plural = text(extra, "msgid_plural");
    entry.extracted_comments = text(extra, "comment");
    entry.translator_comments = text(extra, "tcomment");
    if (const auto found = extra.find("occurrences"); found != extra.end() && found->is_array()) {
        for (const auto& occurrence : *found) {
            if (occurrence.is_array() && occurrence.size() == 2 && occurrence[0].is_string()) {
                entry.references.emplace_back(
                    occurrence[0].get<std::string>(),
                    occurrence[1].is_string()           ? occurrence[1].get<std::string>()
                    : occurrence[1].is_number_integer() ? occurrence[1].dump()
                                                        : std::string());
            }
        }
    }
    entry.flags = texts(extra, "flags");
    entry.previous_msgid = optional_text(extra, "previous_msgid");
    entry.previous_msgctxt = optional_text(extra, "previous_msgctxt");
    entry.previous_msgid_plural = optional_text(extra, "previous_msgid_plural");
    return entry;
}

Json po_obsolete_entry_json(const PoEntry& entry) {
    Json json = po_entry_extra(entry);
    json.erase("occurrences"); // obsolete entries have no references
    json.erase("linenum");
    json["msgid"] = entry.msgid;
    json["msgstr"] = entry.msgstr;
    return json;
}

PoEntry po_obsolete_entry_from_json(const Json& json) {
    PoEntry entry = po_entry_from_extra(json);
    entry.obsolete = true;
    if (json.is_object()) {
        entry.msgid = text(json, "msgid");
        entry.msgstr = texts(json, "msgstr");
    }
    return entry;
}

} // namespace lirane
