/*
 * Copies the source project with the items' translations and tags put into their rows.
 * on_write_translated parses the source, finds each item's row through the category name and index
 * in its extras, and queues the changes in a JsonRewrite, while new tag lists gather per category.
 * set_tags queues those after the last item, and only then is the new text produced. Categories
 * without a "tags" member need a second parse and rewrite in with_tags_added. Positions in the
 * category list serve as keys in both passes, which works because neither adds, removes or
 * reorders categories.
 */
#include "ModuleFolders/Formats/Trans/TransWriter.h"

#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/FileOutputer/SpeakerPrefix.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Trans/TransProject.h"

#include <fmt/format.h>

#include <map>
#include <optional>

namespace lirane {

namespace {

// Invalid UTF-8 is replaced instead of making dump throw, and non-ASCII characters are escaped
// when the style asks for it.
std::string compact(const Json& value, JsonEscapeStyle style) {
    return value.dump(-1, ' ', style.ascii_only, Json::error_handler_t::replace);
}

// Strings come out without quotes, so a category name can be looked up as it is; other values come
// out as JSON.
std::string shown(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Only an integer from 0 to rows - 1 is accepted: with 5 rows, 4 passes, while 5, -1, 2.0 and "2"
// give no row. The sign is tested before the cast, which would turn -1 into a huge number.
std::optional<std::size_t> row_of(const Json& index, std::size_t rows) {
    if (index.is_number_integer() && !index.is_number_float()) {
        const auto value = index.get<std::int64_t>();
        if (value >= 0 && static_cast<std::uint64_t>(value) < rows) {
            return static_cast<std::size_t>(value);
        }
    }
    return std::nullopt;
}

void warn_bad_index(const JsonDocument& document, const TransCategory& category,
                    const Json& index) {
    Base::print(
        fmt::format("[警告] 检测到无效或越界的 data_index ({})，将跳过此项目。", shown(index)));
    Base::print(
        fmt::format("       文件类别: {}, 列表长度: {}", category.name, category.rows.size()));
    // The row before the bad index helps to find the place: index 5 in a list of 5 shows row 4.
    // For index 7 there is no such row and nothing more is printed.
    if (index.is_number_integer() && index.get<std::int64_t>() > 0) {
        const auto before = static_cast<std::uint64_t>(index.get<std::int64_t>() - 1);
        if (before < category.rows.size()) {
            Base::print(
                fmt::format("       上一个索引的文本: {}", document.raw(*category.rows[before])));
        }
    }
}

// Element 1 of the row becomes the translation; a row with only its source gains it. The
// source's bytes stay wherever nothing changes.
bool set_translation(JsonRewrite& rewrite, const JsonDocument& document, const JsonNode& row,
                     const std::string& translation) {
    const auto elements = trans_elements(document, &row);
    if (elements.empty()) {
        return false;
    }
    if (elements.size() >= 2) {
        if (elements[1]->kind == JsonNode::Kind::String) {
            set_string(rewrite, document, *elements[1], translation);
        } else {
            rewrite.replace(*elements[1],
                            json_string_literal(translation, document.escape_style()));
        }
        return true;
    }
    // The row is rebuilt around the end of its source: ["a"] becomes ["a","b"], and white space
    // before the closing bracket stays, now behind the new element.
    const std::string_view text = document.text();
    const auto end = elements[0]->end;
    rewrite.replace(row, std::string(text.substr(row.begin, end - row.begin)) + "," +
                             json_string_literal(translation, document.escape_style()) +
                             std::string(text.substr(end, row.end - end)));
    return true;
}

// A category's tag list as it is written: at least as long as its rows.
std::vector<Json> tags_of(const JsonDocument& document, const TransCategory& category) {
    std::vector<Json> tags;
    for (const JsonNode* entry : category.tag_entries) {
        tags.push_back(parse_json(document.raw(*entry), "tags"));
    }
    // Missing entries are filled with null, so that each row index accepted by row_of can be
    // assigned. A list longer than the rows keeps its extra entries.
    if (tags.size() < category.rows.size()) {
        tags.resize(category.rows.size());
    }
    return tags;
}

// Writes the new tag lists; those of categories without a "tags" member are returned, to be
// added after their "data".
std::map<std::size_t, std::string> set_tags(JsonRewrite& rewrite, const JsonDocument& document,
                                            const std::vector<TransCategory>& categories,
                                            const std::map<std::size_t, std::vector<Json>>& tags) {
    std::map<std::size_t, std::string> missing;
    const auto style = document.escape_style();
    for (const auto& [at, entries] : tags) {
        const auto& category = categories[at];
        if (!category.tags) {
            missing[at] = compact(Json(entries), style);
        } else if (category.tags->kind == JsonNode::Kind::Array &&
                   category.tag_entries.size() == entries.size()) {
            // Comparing parsed values rather than bytes leaves an unchanged entry with its own
            // spacing. A padded list differs in length and takes the last branch, where the whole
            // value is replaced.
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (parse_json(document.raw(*category.tag_entries[i]), "tags") != entries[i]) {
                    rewrite.replace(*category.tag_entries[i], compact(entries[i], style));
                }
            }
        } else {
            rewrite.replace(*category.tags, compact(Json(entries), style));
        }
    }
    return missing;
}

std::string with_tags_added(const std::string& text, const std::string& source_name,
                            const std::map<std::size_t, std::string>& missing) {
    // The text is parsed afresh because "data" may already hold replaced rows, and the raw list
    // copied below must include them.
    const JsonDocument document(text, source_name);
    const auto categories = trans_categories(document, source_name);
    JsonRewrite rewrite(document);
    for (const auto& [at, tags] : missing) {
        const JsonNode& data = *categories[at].data;
        // The new member goes directly after the list, so it fits whether "data" is the last
        // member or a comma follows.
        rewrite.replace(data, std::string(document.raw(data)) + ",\"tags\":" + tags);
    }
    return rewrite.text();
}

} // namespace

TransWriter::TransWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void TransWriter::on_write_translated(const std::filesystem::path& output_path,
                                      const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                      const std::filesystem::path& source_path) {
    const std::string source_name = source_path.string();
    if (!std::filesystem::is_regular_file(source_path)) {
        throw std::runtime_error(fmt::format(
            "{}: cannot be written: the translations go into a copy of the source project {}, "
            "which is no longer there",
            output_path.string(), source_name));
    }
    const JsonDocument document(read_text_file(source_path), source_name);
    const auto categories = trans_categories(document, source_name);
    std::map<std::string, std::size_t> by_name;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        by_name[categories[i].name] = i;
    }

    JsonRewrite rewrite(document);
    std::map<std::size_t, std::vector<Json>> tags; // by category, for those written to
    for (const auto& item : file.items()) {
        const std::string category_name = shown(item->get_extra(TRANS_CATEGORY, ""));
        const auto found = by_name.find(category_name);
        if (found == by_name.end()) {
            Base::print(fmt::format("[警告] 文件类别 '{}' 在目标文件中不存在，跳过该项目。",
                                    category_name));
            continue;
        }
        const auto& category = categories[found->second];
        // An item without an index gets a string here, which row_of refuses.
        const Json index = item->get_extra(TRANS_DATA_INDEX, "");
        const auto row = row_of(index, category.rows.size());
        if (!row) {
            warn_bad_index(document, category, index);
            continue;
        }
        std::string translation = item->final_text();
        if (const Json name = item->get_extra(TRANS_SPEAKER); name.is_string()) {
            translation = strip_speaker_prefix(name.get<std::string>(), translation);
        }
        // Leaving here, before the tag list is touched, keeps a skipped row's tags as they were.
        if (!set_translation(rewrite, document, *category.rows[*row], translation)) {
            Base::print(fmt::format("[警告] {}: row {} of the file category '{}' no longer holds "
                                    "a source text; the item is skipped.",
                                    source_name, *row, category.name));
            continue;
        }
        // The tag list is loaded when the category's first item is written. Categories without
        // such an item stay out of the map, and their tags are left alone.
        auto [entries, added] = tags.try_emplace(found->second);
        if (added) {
            entries->second = tags_of(document, category);
        }
        entries->second[*row] = item->get_extra(TRANS_TAGS);
    }
    const auto missing = set_tags(rewrite, document, categories, tags);
    std::string text = rewrite.text();
    if (!missing.empty()) {
        text = with_tags_added(text, source_name, missing);
    }
    write_text_output_verbatim(output_path, text, "utf-8");
}

} // namespace lirane
