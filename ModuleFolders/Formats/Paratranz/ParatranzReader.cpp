/*
 * Turns each object of a JSON list into a cache item, in list order. Recognising a file by content
 * and reading it are separate checks: the read itself insists on a list of objects and reports the
 * first element that breaks this. The key and context have no place of their own in an item, so
 * they travel in its extra map, from which the Paratranz writer takes them back.
 */
#include "ModuleFolders/Formats/Paratranz/ParatranzReader.h"

#include "Base/JsonFields.h"
#include "ModuleFolders/FileReader/JsonSourceFile.h"

#include <fmt/format.h>

namespace lirane {

namespace {

Json parse_entry(const JsonDocument& document, const JsonNode& entry) {
    return Json::parse(document.raw(entry));
}

} // namespace

ParatranzReader::ParatranzReader(const ReaderInitParams& params)
    : BaseSourceReader(params.input_config) {}

bool ParatranzReader::is_string_list(const JsonDocument& document) {
    return is_list_of_objects_with(document, "original");
}

bool ParatranzReader::can_read_by_content(const std::filesystem::path& path) {
    return json_content_is(path, is_string_list);
}

CacheFilePtr ParatranzReader::on_read_source(const std::filesystem::path& path,
                                             const PreReadMetadata& /*metadata*/) {
    const auto document = json_document_or_skip(path);
    if (!document) {
        return nullptr;
    }
    // Builds the exception without throwing it, so each caller gives its own reason and throws.
    const auto not_a_list = [&](std::string_view why) {
        return std::runtime_error(
            fmt::format("{} is not a Paratranz string list: {}", path.string(), why));
    };
    if (document->root().kind != JsonNode::Kind::Array) {
        throw not_a_list("it should be one JSON list of entries");
    }
    auto file = std::make_shared<CacheFile>();
    std::size_t position = 0;
    document->for_each_child(document->root(), [&](const JsonNode& node) {
        // Counted before the check, so the first element is reported as entry 1.
        ++position;
        if (node.kind != JsonNode::Kind::Object) {
            throw not_a_list(fmt::format("entry {} is not an object", position));
        }
        const Json entry = parse_entry(*document, node);
        auto item = std::make_shared<CacheItem>(0, string_or(entry, "original", ""));
        item->set_translated_text(string_or(entry, "translation", ""));
        // The translation is stored whatever the stage is; a stage of 0 or none just leaves the
        // item's status as it was created.
        if (number_or(entry, "stage", 0.0) != 0.0) {
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        // A null context is kept as null, so that it comes back as null.
        Json extra = Json::object();
        extra["key"] = string_or(entry, "key", "");
        // A missing context and one of another type, such as a number, both become an empty
        // string.
        const auto context = entry.find("context");
        extra["context"] = context == entry.end() ? Json("")
                           : context->is_string() ? *context
                           : context->is_null()   ? Json(nullptr)
                                                  : Json("");
        item->set_extra_map(extra);
        file->add_item(std::move(item));
    });
    return file;
}

} // namespace lirane
