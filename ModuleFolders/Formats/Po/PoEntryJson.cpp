#include "ModuleFolders/Formats/Po/PoEntryJson.h"

#include "Base/QuickJson.h"

#include <simdjson.h>

#include <optional>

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

// A reference's line as the general reading gives it: a text as it is, a whole number in
// digits, anything else empty.
std::string line_text(simdjson::dom::element line) {
    std::string_view text;
    std::int64_t signed_number = 0;
    std::uint64_t unsigned_number = 0;
    if (line.get(text) == simdjson::SUCCESS) {
        return std::string(text);
    }
    if (line.get(signed_number) == simdjson::SUCCESS) {
        return std::to_string(signed_number);
    }
    if (line.get(unsigned_number) == simdjson::SUCCESS) {
        return std::to_string(unsigned_number);
    }
    return {};
}

// "occurrences": [[file, line], ...], a line given as a text or a whole number.
bool read_references(std::string_view json,
                     std::vector<std::pair<std::string, std::string>>& references) {
    return visit_json(json, [&](const simdjson::dom::element& value) {
        simdjson::dom::array occurrences;
        if (value.get(occurrences) != simdjson::SUCCESS) {
            return;
        }
        for (const simdjson::dom::element occurrence : occurrences) {
            simdjson::dom::array pair;
            std::string_view file;
            simdjson::dom::element line;
            if (occurrence.get(pair) != simdjson::SUCCESS || pair.size() != 2 ||
                pair.at(0).get(file) != simdjson::SUCCESS ||
                pair.at(1).get(line) != simdjson::SUCCESS) {
                continue;
            }
            references.emplace_back(std::string(file), line_text(line));
        }
    });
}

// "flags": the texts of a list; other values are skipped.
bool read_texts(std::string_view json, std::vector<std::string>& texts) {
    return visit_json(json, [&](const simdjson::dom::element& value) {
        simdjson::dom::array list;
        if (value.get(list) != simdjson::SUCCESS) {
            return;
        }
        for (const simdjson::dom::element element : list) {
            std::string_view text;
            if (element.get(text) == simdjson::SUCCESS) {
                texts.emplace_back(text);
            }
        }
    });
}

} // namespace

ExtraMap po_entry_extra_map(const PoEntry& entry) {
    // The same values, in the same order and forms, as po_entry_extra() set on an item.
    const auto size_of = [](const std::optional<std::string>& text) {
        return text ? text->size() : std::size_t{4};
    };
    std::size_t lists = 4; // both lists' brackets
    for (const auto& [file, line] : entry.references) {
        lists += file.size() + line.size() + 8; // quotes, brackets and commas
    }
    for (const auto& flag : entry.flags) {
        lists += flag.size() + 3;
    }
    ExtraMap::Builder extras;
    // The keys, the texts (a few more bytes for any escapes) and the line number.
    extras.reserve(120 + size_of(entry.msgctxt) + entry.msgid_plural.size() +
                       entry.extracted_comments.size() + entry.translator_comments.size() + lists +
                       size_of(entry.previous_msgid) + size_of(entry.previous_msgctxt) +
                       size_of(entry.previous_msgid_plural) + 20,
                   11);
    const auto optional_text = [&](const char* key, const std::optional<std::string>& text) {
        if (text) {
            extras.text(key, *text);
        } else {
            extras.json(key, "null");
        }
    };
    optional_text("msgctxt", entry.msgctxt);
    extras.text("msgid_plural", entry.msgid_plural);
    extras.text("comment", entry.extracted_comments);
    extras.text("tcomment", entry.translator_comments);
    std::string json;
    json.reserve(lists);
    json += '[';
    for (const auto& [file, line] : entry.references) {
        json += json.size() == 1 ? "[" : ",[";
        append_json_string(json, file);
        json += ',';
        append_json_string(json, line);
        json += ']';
    }
    json += ']';
    extras.json("occurrences", json);
    json = "[";
    for (const auto& flag : entry.flags) {
        if (json.size() > 1) {
            json += ',';
        }
        append_json_string(json, flag);
    }
    json += ']';
    extras.json("flags", json);
    optional_text("previous_msgid", entry.previous_msgid);
    optional_text("previous_msgctxt", entry.previous_msgctxt);
    if (entry.previous_msgid_plural) {
        extras.text("previous_msgid_plural", *entry.previous_msgid_plural);
    }
    extras.json("linenum", entry.line ? std::to_string(*entry.line) : "null");
    return extras.take();
}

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
    // One pass over the item's values, which a writer makes for every item; a stored value the
    // vector parser refuses sends the whole entry the general way.
    PoEntry entry;
    bool refused = false;
    item.for_each_extra([&](std::string_view key, bool is_text, std::string_view value) {
        if (!is_text) {
            if (key == "occurrences") {
                refused = refused || !read_references(value, entry.references);
            } else if (key == "flags") {
                refused = refused || !read_texts(value, entry.flags);
            }
        } else if (key == "msgctxt") {
            entry.msgctxt = std::string(value);
        } else if (key == "msgid_plural") {
            entry.msgid_plural = value;
        } else if (key == "comment") {
            entry.extracted_comments = value;
        } else if (key == "tcomment") {
            entry.translator_comments = value;
        } else if (key == "previous_msgid") {
            entry.previous_msgid = std::string(value);
        } else if (key == "previous_msgctxt") {
            entry.previous_msgctxt = std::string(value);
        } else if (key == "previous_msgid_plural") {
            entry.previous_msgid_plural = std::string(value);
        }
    });
    if (refused) {
        return entry_from(RecordParts(item));
    }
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
        entry.msgid = JsonParts(json).text("msgid").value_or("");
        entry.msgstr = texts(JsonParts(json).value("msgstr"));
    }
    return entry;
}

} // namespace lirane
