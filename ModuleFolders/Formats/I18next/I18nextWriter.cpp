/*
 * Puts the items' final texts back into JSON in one of two ways. Every item's path is read and
 * checked first, so an item without one stops the write before any output is made. If the source
 * layout is at hand and its leaves line up with those paths, the source text is rewritten;
 * otherwise a new object is built from the paths alone. The first way pairs items and leaves by
 * index, so it depends on the items keeping the reader's order.
 */
#include "ModuleFolders/Formats/I18next/I18nextWriter.h"

#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/I18next/I18nextReader.h"

#include <fmt/format.h>

#include <set>

namespace lirane {

namespace {

std::vector<std::string> path_of(const CacheItem& item, const std::string& file_name) {
    const Json path = item.get_extra(I18NEXT_PATH);
    // The empty list must be refused by itself, since all_of is true for it and set_at_path calls
    // path.back().
    if (!path.is_array() || path.empty() ||
        !std::all_of(path.begin(), path.end(), [](const Json& name) { return name.is_string(); })) {
        throw std::runtime_error(fmt::format(
            "{}: text {} has no i18next path (a list of member names), so it has no place in "
            "the file; read the source again to restore it",
            file_name, item.text_index()));
    }
    return path.get<std::vector<std::string>>();
}

// The source's text leaves, when they are the file's items one for one (same paths, same
// order, no path twice); otherwise none, and the file is written afresh.
std::vector<const JsonNode*> leaves_matching(const JsonDocument& document,
                                             const std::vector<std::vector<std::string>>& paths) {
    if (document.root().kind != JsonNode::Kind::Object) {
        return {};
    }
    std::vector<const JsonNode*> leaves;
    std::set<std::vector<std::string>> seen;
    bool matches = true;
    I18nextReader::for_each_text(
        document, document.root(), [&](const JsonNode& leaf, const std::vector<std::string>& path) {
            // leaves.size() is the index of the current leaf, as the push comes after the test;
            // the size check must come before paths is indexed. A source {"a":"x","a":"y"} fails
            // at the second insert at the latest, so a repeated path leads to a fresh file.
            matches = matches && leaves.size() < paths.size() && paths[leaves.size()] == path &&
                      seen.insert(path).second;
            leaves.push_back(&leaf);
        });
    if (!matches || leaves.size() != paths.size()) {
        return {};
    }
    return leaves;
}

// Drops every member that is not a text or an object holding one; says whether any is left.
bool drop_non_texts(const JsonDocument& document, const JsonNode& object, JsonRewrite& rewrite) {
    bool any_kept = false;
    document.for_each_child(object, [&](const JsonNode& member) {
        // Worked out before any_kept is looked at, so the recursion runs for every nested object
        // even after a text was kept. In {"a":1,"b":{"c":[]}} b is dropped too, since nothing in
        // it is kept.
        const bool kept =
            member.kind == JsonNode::Kind::String ||
            (member.kind == JsonNode::Kind::Object && drop_non_texts(document, member, rewrite));
        if (!kept) {
            rewrite.drop(member);
        }
        any_kept = any_kept || kept;
    });
    return any_kept;
}

void set_at_path(Json& root, const std::vector<std::string>& path, const std::string& text) {
    Json* node = &root;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // A missing member is added as null and then becomes an object: the path {"a","b"} on an
        // empty root gives {"a":{"b":text}}.
        Json& next = (*node)[path[i]];
        if (!next.is_object()) {
            next = Json::object();
        }
        node = &next;
    }
    (*node)[path.back()] = text;
}

} // namespace

I18nextWriter::I18nextWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void I18nextWriter::on_write_translated(const std::filesystem::path& output_path,
                                        const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                        const std::filesystem::path& source_path) {
    const auto items = file.items();
    std::vector<std::vector<std::string>> paths;
    paths.reserve(items.size());
    for (const auto& item : items) {
        paths.push_back(path_of(*item, file.storage_path()));
    }
    if (const auto source = source_json_layout(source_path)) {
        // A file without items also gives no leaves; it falls through and is written as an empty
        // object.
        if (const auto leaves = leaves_matching(*source, paths); !leaves.empty()) {
            JsonRewrite rewrite(*source);
            drop_non_texts(*source, source->root(), rewrite);
            for (std::size_t i = 0; i < items.size(); ++i) {
                set_string(rewrite, *source, *leaves[i], items[i]->final_text());
            }
            write_text_output(output_path, rewrite.text(), "utf-8");
            return;
        }
    }
    Json root = Json::object();
    for (std::size_t i = 0; i < items.size(); ++i) {
        set_at_path(root, paths[i], items[i]->final_text());
    }
    write_json_output(output_path, root);
}

} // namespace lirane
