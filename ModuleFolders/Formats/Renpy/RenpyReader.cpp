/*
 * Scans a translation script from top to bottom and pairs each source text with the line that
 * holds its translation. An `old` line looks for its `new` line and a comment for a statement with
 * the same tag; a completed pair becomes an item and the scan resumes behind it. The stored line
 * index counts from 0 and is what the writer later uses to find the line again.
 */
#include "ModuleFolders/Formats/Renpy/RenpyReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Renpy/RenpyDialogue.h"
#include "ModuleFolders/Formats/Txt/TxtReader.h"

namespace lirane {

namespace {

bool is_comment(std::string_view trimmed) {
    return trimmed.starts_with('#');
}

// Holds views into the text, which must outlive the scan; the items get their own copies of the
// strings.
class ScriptScanner {
public:
    explicit ScriptScanner(std::string_view text)
        : lines_(TxtReader::split_lines(text)), file_(std::make_shared<CacheFile>()) {}

    CacheFilePtr scan() {
        for (std::size_t i = 0; i < lines_.size();) {
            const std::string_view line = trim(lines_[i]);
            std::optional<std::size_t> paired;
            if (line.starts_with("old ")) {
                paired = pair_string(i);
            } else if (is_comment(line)) {
                paired = pair_dialogue(i, line);
            }
            // Without a pair only the current line is passed, so a line that ended the search can
            // still start a pair of its own.
            i = paired ? *paired + 1 : i + 1;
        }
        return file_;
    }

private:
    // An `old` line and the `new` line that follows it; returns the `new` line.
    std::optional<std::size_t> pair_string(std::size_t old_line) {
        const auto source = renpy_dialogue(trim(lines_[old_line]));
        if (!source) {
            return std::nullopt;
        }
        for (std::size_t j = old_line + 1; j < lines_.size(); ++j) {
            const std::string_view line = trim(lines_[j]);
            const auto dialogue = renpy_dialogue(line);
            // Tested before the stop conditions below, because a `new` line with quotes is itself
            // a dialogue and would otherwise end the search.
            if (line.starts_with("new ") && dialogue) {
                // There is no speaker here, so the tag is null and the writer looks for the
                // opening quote from the start of the line.
                add(source->text, dialogue->text, j, "old_new", nullptr);
                return j;
            }
            // Blank lines and others without quoted text are passed over; anything that could
            // belong to another entry ends the search.
            if (line.starts_with("old ") || is_comment(line) || dialogue) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A comment holding a dialogue and the statement with the same tag that follows it;
    // returns the statement's line.
    std::optional<std::size_t> pair_dialogue(std::size_t comment_line, std::string_view comment) {
        // The comment sign must go first, or the tag would be "# e" and never equal the
        // statement's "e".
        const std::string_view content = trim_start(comment.substr(comment.find('#') + 1));
        const auto source = renpy_dialogue(content);
        // "# game/script.rpy:19" and the like name the place of the source, not a text.
        if (!source || content.starts_with("game/") || content.starts_with("renpy/")) {
            return std::nullopt;
        }
        for (std::size_t j = comment_line + 1; j < lines_.size(); ++j) {
            const std::string_view line = trim(lines_[j]);
            // A new translate block begins here, so a statement beyond it belongs to another
            // source.
            if (line.starts_with("translate ")) {
                return std::nullopt;
            }
            if (const auto statement = renpy_dialogue(line)) {
                // The first line with quoted text decides. A following comment such as `# e "B"`
                // has the tag "# e", so it ends this search and is then tried as a source itself.
                if (statement->tag != source->tag) {
                    return std::nullopt;
                }
                add(source->text, statement->text, j, "comment_dialogue", statement->tag);
                return j;
            }
        }
        return std::nullopt;
    }

    void add(const std::string& source, const std::string& current, std::size_t line,
             const char* format_type, Json tag) {
        auto item = std::make_shared<CacheItem>(0, source);
        // What already stands in the target line is kept as the item's translation, even when it
        // is empty.
        item->set_translated_text(current);
        item->set_extra_map(
            Json{{"new_line_num", line}, {"format_type", format_type}, {"tag", std::move(tag)}});
        file_->add_item(std::move(item));
    }

    static std::string_view trim_start(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        return text;
    }

    std::vector<std::string_view> lines_;
    CacheFilePtr file_;
};

} // namespace

RenpyReader::RenpyReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr RenpyReader::on_read_source(const std::filesystem::path& path,
                                         const PreReadMetadata& metadata) {
    const std::string text = read_text(path, metadata);
    return ScriptScanner(text).scan();
}

} // namespace lirane
