/*
 * Reads a project into a flat list of items, one for each usable row of each category.
 * on_read_source parses the file, lets trans_categories check its shape, then builds each item
 * from the row and the entries at the same index in the tag, context and parameter lists. The
 * item's extras carry the category name, the row index, the tags and the speaker, by which the row
 * can be found again. A project of the wrong shape throws; a malformed row is only warned about
 * and skipped.
 */
#include "ModuleFolders/Formats/Trans/TransReader.h"

#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Formats/Trans/TransProject.h"
#include "ModuleFolders/Formats/Trans/TransRowRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace lirane {

namespace {

// A row without an entry in its list gives a JSON null.
Json value_of(const JsonDocument& document, const JsonNode* node) {
    return node ? parse_json(document.raw(*node), "row") : Json();
}

std::vector<std::string> context_strings(const JsonDocument& document, const JsonNode* entry) {
    std::vector<std::string> contexts;
    for (const JsonNode* context : trans_elements(document, entry)) {
        // Entries that are not strings are dropped, so a row with only such contexts counts as
        // having none.
        if (context->kind == JsonNode::Kind::String) {
            contexts.push_back(document.string_value(*context));
        }
    }
    return contexts;
}

// The speaker is the "rowInfoText" of the first parameter, when that is an object.
std::string speaker_of(const JsonDocument& document, const JsonNode* entry) {
    const auto parameters = trans_elements(document, entry);
    if (parameters.empty() || parameters.front()->kind != JsonNode::Kind::Object) {
        return {};
    }
    const JsonNode* speaker = trans_member(document, *parameters.front(), "rowInfoText");
    return speaker && speaker->kind == JsonNode::Kind::String ? document.string_value(*speaker)
                                                              : std::string();
}

// A source that is not text (a number, say) still has a place; null has no text at all.
std::string text_of(const JsonDocument& document, const JsonNode& node) {
    switch (node.kind) {
    case JsonNode::Kind::String:
        return document.string_value(node);
    case JsonNode::Kind::Null:
        return {};
    default:
        // The raw JSON serves as the text, so the number 42 gives "42".
        return std::string(document.raw(node));
    }
}

} // namespace

TransReader::TransReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr TransReader::on_read_source(const std::filesystem::path& path,
                                         const PreReadMetadata& /*metadata*/) {
    const std::string file_name = path.string();
    const JsonDocument document(read_text_file(path), file_name);
    auto file = std::make_shared<CacheFile>();
    for (const auto& category : trans_categories(document, file_name)) {
        // i counts skipped rows too, so the stored index is the row's true place in "data".
        for (std::size_t i = 0; i < category.rows.size(); ++i) {
            const JsonNode& row = *category.rows[i];
            if (row.kind != JsonNode::Kind::Array) {
                Base::warning(
                    fmt::format("在文件 '{}' 的类别 '{}' 索引 {} 处发现非列表/元组项：{}，已跳过。",
                                file_name, category.name, i, document.raw(row)));
                continue;
            }
            const auto elements = trans_elements(document, &row);
            if (elements.empty()) {
                Base::warning(
                    fmt::format("在文件 '{}' 的类别 '{}' 索引 {} 处发现空项：{}，已跳过。",
                                file_name, category.name, i, document.raw(row)));
                continue;
            }
            std::string source = text_of(document, *elements[0]);
            auto item = std::make_shared<CacheItem>(0, source);
            // Only a non-empty string counts as an existing translation; the rows ["a"] and ["a",
            // null] leave the item without one.
            if (elements.size() > 1 && elements[1]->kind == JsonNode::Kind::String) {
                if (auto translation = document.string_value(*elements[1]); !translation.empty()) {
                    item->set_translated_text(std::move(translation));
                    item->set_translation_status(TranslationStatus::TRANSLATED);
                }
            }
            Json tags = value_of(document, trans_entry(category.tag_entries, i));
            // The test uses the bare source, before the speaker is put in front. It comes after
            // the translation is set, so an excluded row ends as EXCLUDED even when it has one.
            if (elements[0]->kind == JsonNode::Kind::String &&
                is_untranslatable_row(
                    source, tags, context_strings(document, trans_entry(category.contexts, i)))) {
                item->set_translation_status(TranslationStatus::EXCLUDED);
                // A value that is no list gives way to a new one: null becomes ["indigo"], while
                // ["red"] becomes ["red", "indigo"].
                if (!tags.is_array()) {
                    tags = Json::array();
                }
                // A project written by this program already carries the tag; a second one
                // each time it is read again would pile up.
                if (std::find(tags.begin(), tags.end(), Json("indigo")) == tags.end()) {
                    tags.push_back("indigo");
                }
            }
            Json extra = {
                {TRANS_TAGS, tags}, {TRANS_CATEGORY, category.name}, {TRANS_DATA_INDEX, i}};
            if (const auto speaker = speaker_of(document, trans_entry(category.parameters, i));
                !speaker.empty()) {
                // Speaker "Guard" and source "Halt" give "[Guard]Halt". The name is also kept as
                // an extra, so that the prefix can be taken off again.
                item->set_source_text("[" + speaker + "]" + source);
                extra[TRANS_SPEAKER] = speaker;
            }
            item->set_extra_map(extra);
            file->add_item(std::move(item));
        }
    }
    return file;
}

} // namespace lirane
