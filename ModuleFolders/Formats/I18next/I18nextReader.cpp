/*
 * Turns the string leaves of a JSON object into cache items and tells by content whether a JSON
 * file is of this kind. One recursive walk carries the member names from the top object down to
 * each leaf; reading stores that list in the item's I18NEXT_PATH extra, and the writer uses the
 * same walk to find the leaves again. The content check is stricter than reading: a single number
 * or list fails the check, while reading passes over it.
 */
#include "ModuleFolders/Formats/I18next/I18nextReader.h"

#include "ModuleFolders/FileReader/JsonSourceFile.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// The && stops the recursion after the first misfit. An empty object passes, as nothing in it
// fails.
bool is_text_tree(const JsonDocument& document, const JsonNode& object) {
    bool ok = true;
    document.for_each_child(object, [&](const JsonNode& member) {
        ok = ok && (member.kind == JsonNode::Kind::String ||
                    (member.kind == JsonNode::Kind::Object && is_text_tree(document, member)));
    });
    return ok;
}

void walk(const JsonDocument& document, const JsonNode& object, std::vector<std::string>& path,
          const std::function<void(const JsonNode&, const std::vector<std::string>&)>& f) {
    document.for_each_child(object, [&](const JsonNode& member) {
        if (member.kind != JsonNode::Kind::String && member.kind != JsonNode::Kind::Object) {
            return;
        }
        // The whole walk shares one path list: the name pushed here is popped after the member, so
        // f sees {"a","b"} for the text in {"a":{"b":"x"}} and must copy the list to keep it.
        path.push_back(document.key(member));
        if (member.kind == JsonNode::Kind::String) {
            f(member, path);
        } else {
            walk(document, member, path, f);
        }
        path.pop_back();
    });
}

} // namespace

I18nextReader::I18nextReader(const ReaderInitParams& params)
    : BaseSourceReader(params.input_config) {}

bool I18nextReader::is_resource_file(const JsonDocument& document) {
    return document.root().kind == JsonNode::Kind::Object &&
           is_text_tree(document, document.root());
}

void I18nextReader::for_each_text(
    const JsonDocument& document, const JsonNode& object,
    const std::function<void(const JsonNode&, const std::vector<std::string>&)>& f) {
    std::vector<std::string> path;
    walk(document, object, path, f);
}

bool I18nextReader::can_read_by_content(const std::filesystem::path& path) {
    return json_content_is(path, is_resource_file);
}

CacheFilePtr I18nextReader::on_read_source(const std::filesystem::path& path,
                                           const PreReadMetadata& /*metadata*/) {
    const auto document = json_document_or_skip(path);
    if (!document) {
        return nullptr;
    }
    // Only the root's kind is checked here; misfits deeper down are left to walk, which skips
    // them.
    if (document->root().kind != JsonNode::Kind::Object) {
        throw std::runtime_error(fmt::format(
            "{} is not an i18next resource file: it should be one JSON object of texts and "
            "nested objects",
            path.string()));
    }
    auto file = std::make_shared<CacheFile>();
    for_each_text(*document, document->root(),
                  [&](const JsonNode& leaf, const std::vector<std::string>& names) {
                      auto item = std::make_shared<CacheItem>(0, document->string_value(leaf));
                      item->set_extra(I18NEXT_PATH, Json(names));
                      file->add_item(std::move(item));
                  });
    return file;
}

} // namespace lirane
