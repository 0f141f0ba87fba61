#include "ModuleFolders/Formats/Mtool/MToolReader.h"

#include "ModuleFolders/FileReader/JsonSourceFile.h"
#include "ModuleFolders/Formats/Mtool/KeyCatalogue.h"

#include <fmt/format.h>

namespace lirane {

MToolReader::MToolReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

bool MToolReader::is_text_table(const JsonDocument& document) {
    if (document.root().kind != JsonNode::Kind::Object) {
        return false;
    }
    bool all_strings = true;
    document.for_each_child(document.root(), [&](const JsonNode& member) {
        all_strings = all_strings && member.kind == JsonNode::Kind::String;
    });
    return all_strings;
}

bool MToolReader::can_read_by_content(const std::filesystem::path& path) {
    // A message catalogue has the same shape, but its names must stay as they are: it is left
    // to the i18next reader, which translates the values.
    return json_content_is(path, [](const JsonDocument& document) {
        return is_text_table(document) && !is_key_catalogue(document);
    });
}

CacheFilePtr MToolReader::on_read_source(const std::filesystem::path& path,
                                         const PreReadMetadata& /*metadata*/) {
    const auto document = json_document_or_skip(path);
    if (!document) {
        return nullptr;
    }
    if (document->root().kind != JsonNode::Kind::Object) {
        throw std::runtime_error(fmt::format(
            "{} is not an MTool text table: it should be one JSON object that maps each text "
            "to its translation",
            path.string()));
    }
    auto file = std::make_shared<CacheFile>();
    // Members whose value is not a text have nothing to translate.
    document->for_each_child(document->root(), [&](const JsonNode& member) {
        if (member.kind != JsonNode::Kind::String) {
            return;
        }
        auto item = std::make_shared<CacheItem>(0, document->key(member));
        item->set_translated_text(document->string_value(member));
        file->add_item(std::move(item));
    });
    return file;
}

} // namespace lirane
