/*
 * Writes the translations into the source's own JSON text when its string members line up with the
 * file's items, and otherwise builds a new object from the items. The matching step returns the
 * source nodes in item order, so one index serves both lists from then on. Either way, items
 * without a translation are left out.
 */
#include "ModuleFolders/Formats/Mtool/MToolWriter.h"

#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include <unordered_set>

namespace lirane {

namespace {

// The source's text members, when they are the file's items one for one (same texts, same
// order, no text twice); otherwise none, and the table is written afresh.
std::vector<const JsonNode*> members_matching(const JsonDocument& document,
                                              const std::vector<CacheItemPtr>& items) {
    if (document.root().kind != JsonNode::Kind::Object) {
        return {};
    }
    std::vector<const JsonNode*> members;
    std::unordered_set<std::string> texts;
    bool matches = true;
    document.for_each_child(document.root(), [&](const JsonNode& member) {
        if (!matches || member.kind != JsonNode::Kind::String) {
            return;
        }
        auto text = document.key(member);
        // The size test has to come first, as it keeps the index into the items in range. The text
        // is compared before it is moved into the set, and a text seen before makes the insertion
        // fail, which ends the match.
        matches = members.size() < items.size() && items[members.size()]->source_text() == text &&
                  texts.insert(std::move(text)).second;
        members.push_back(&member);
    });
    // A source with fewer texts than items passes every test above and is caught here by the
    // count.
    if (!matches || members.size() != items.size()) {
        return {};
    }
    return members;
}

} // namespace

MToolWriter::MToolWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void MToolWriter::on_write_translated(const std::filesystem::path& output_path,
                                      const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                      const std::filesystem::path& source_path) {
    const auto items = file.items();
    if (const auto source = source_json_layout(source_path)) {
        // An empty list stands for no match, so a file without items also goes on to the new
        // table.
        if (const auto members = members_matching(*source, items); !members.empty()) {
            JsonRewrite rewrite(*source);
            // Members that are not texts were never items; they leave with the untranslated.
            source->for_each_child(source->root(), [&](const JsonNode& member) {
                if (member.kind != JsonNode::Kind::String) {
                    rewrite.drop(member);
                }
            });
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (has_translation(*items[i])) {
                    set_string(rewrite, *source, *members[i], items[i]->final_text());
                } else {
                    rewrite.drop(*members[i]);
                }
            }
            write_text_output(output_path, rewrite.text(), "utf-8");
            return;
        }
    }
    Json table = Json::object();
    for (const auto& item : items) {
        if (has_translation(*item)) {
            // Items with the same source text share one member, and the last translated one sets
            // its value.
            table[item->source_text()] = item->final_text();
        }
    }
    write_json_output(output_path, table);
}

} // namespace lirane
