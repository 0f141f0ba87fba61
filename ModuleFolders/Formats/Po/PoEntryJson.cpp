#include "ModuleFolders/Formats/Po/PoEntryJson.h"

namespace lirane {

namespace {

Json optional_json(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// An entry's parts as members of a JSON object (an obsolete entry, kept whole).
class JsonParts {
public:
    explicit JsonParts(const Json& object) : object_(object) {}
    std::optional<std::string> text(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    }
    Json value(const char* key) const {
        const auto found = object_.find(key);
        return found == object_.end() ? Json() : *found;
    }

private:
    const Json& object_;
};

// An entry's parts as the extras of its item, read one by one: a writer reads every item, and
// building the whole map as JSON would parse values it does not need.
class RecordParts {
public:
    explicit RecordParts(const RecordWithExtra& record) : record_(record) {}
    std::optional<std::string> text(const char* key) const {
        std::string text;
        return record_.append_extra_text(text, key) ? std::optional(std::move(text)) : std::nullopt;
    }
    Json value(const char* key) const { return record_.get_extra(key); }

private:
    const RecordWithExtra& record_;
};

std::vector<std::string> texts(const Json& list) {
    std::vector<std::string> result;
    if (list.is_array()) {
        for (const auto& value : list) {
            if (value.is_string()) {
                result.push_back(value.get<std::string>());
            }
        }
    }
    return result;
}

// Missing or mistyped parts give empty parts.
template <class Parts>
PoEntry entry_from(const Parts& parts) {
    PoEntry entry;
    entry.msgctxt = parts.text("msgctxt");
    entry.msgid_plural = parts.text("msgid_plural").value_or("");
    entry.extracted_comments = parts.text("comment").value_or("");
    entry.translator_comments = parts.text("tcomment").value_or("");
    const Json occurrences = parts.value("occurrences");
    if (occurrences.is_array()) {
        for (const auto& occurrence : occurrences) {
            if (occurrence.is_array() && occurrence.size() == 2 && occurrence[0].is_string()) {
                entry.references.emplace_back(
                    occurrence[0].get<std::string>(),
                    occurrence[1].is_string()           ? occurrence[1].get<std::string>()
                    : occurrence[1].is_number_integer() ? occurrence[1].dump()
                                                        : std::string());
            }
        }
    }
    entry.flags = texts(parts.value("flags"));
    entry.previous_msgid = parts.text("previous_msgid");
    entry.previous_msgctxt = parts.text("previous_msgctxt");
    entry.previous_msgid_plural = parts.text("previous_msgid_plural");
    return entry;
}

} // namespace

Json po_entry_extra(const PoEntry& entry) {
    Json occurrences = Json::array();
    auto& pairs = occurrences.get_ref<Json::array_t&>();
    pairs.reserve(entry.references.size());
    for (const auto& [file, line] : entry.references) {
        Json pair = Json::array();
        pair.get_ref<Json::array_t&>().reserve(2);
        pair.push_back(file);
        pair.push_back(line);
        pairs.push_back(std::move(pair));
    }
    // Members are added one by one: a braced list would build every pair as an array first,
    // and a reader builds this for each of its entries.
    Json extra = Json::object();
    auto& members = extra.get_ref<Json::object_t&>();
    members.reserve(10);
    const auto add = [&](const char* key, Json value) { members.emplace(key, std::move(value)); };
    add("msgctxt", optional_json(entry.msgctxt));
    add("msgid_plural", entry.msgid_plural);
    add("comment", entry.extracted_comments);
    add("tcomment", entry.translator_comments);
    add("occurrences", std::move(occurrences));
    add("flags", entry.flags);
    add("previous_msgid", optional_json(entry.previous_msgid));
    add("previous_msgctxt", optional_json(entry.previous_msgctxt));
    if (entry.previous_msgid_plural) {
        add("previous_msgid_plural", *entry.previous_msgid_plural);
    }
    add("linenum", entry.line ? Json(*entry.line) : Json(nullptr));
    return extra;
}

PoEntry po_entry_from_extra(const Json& extra) {
    return extra.is_object() ? entry_from(JsonParts(extra)) : PoEntry();
}

PoEntry po_entry_from_item(const RecordWithExtra& item) {
    return entry_from(RecordParts(item));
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
        entry.msgid = JsonParts(json).text("msgid").value_or("");
        entry.msgstr = texts(JsonParts(json).value("msgstr"));
    }
    return entry;
}

} // namespace lirane
