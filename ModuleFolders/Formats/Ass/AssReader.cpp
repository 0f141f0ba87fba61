/*
 * Walks a decoded script line by line and makes an item from each Dialogue line of the events
 * section that has text, telling a LayoutRecorder where that text lay in the source. Section
 * headers switch the reading on and off, and a Format line sets how many fields the Dialogue lines
 * after it must have. The static conversions between "\N" and line breaks also serve the writer,
 * so a change to them alters both directions.
 */
#include "ModuleFolders/Formats/Ass/AssReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace lirane {

namespace {

// Used until a Format line in the events section gives its own count.
constexpr std::size_t DEFAULT_FIELD_COUNT = 10;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string lower_case(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // UTF-8 bytes can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Whether the line, after leading white space, starts with the label (case ignored).
bool has_label(std::string_view line, std::string_view label) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    // Only the line is lowered, so callers must pass the label in lower case.
    return line.size() >= label.size() && lower_case(line.substr(0, label.size())) == label;
}

// Removes repeated marks too; the result is still a view into the same text.
std::string_view without_byte_order_mark(std::string_view line) {
    while (line.starts_with(BYTE_ORDER_MARK)) {
        line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return line;
}

bool is_section_header(std::string_view line) {
    const std::string_view trimmed = trim(line);
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// The length of the override blocks ("{...}") at the start of a text field.
std::size_t leading_tags_length(std::string_view field) {
    // For "{\b1}{\i1}Hi" the length grows from 0 to 5 to 10. A "{" that is never closed ends the
    // count and stays in the translatable text.
    std::size_t length = 0;
    while (length < field.size() && field[length] == '{') {
        const std::size_t close = field.find('}', length);
        if (close == std::string_view::npos) {
            break;
        }
        length = close + 1;
    }
    return length;
}

// Serves one text, once: it keeps a view of the text and a reference to the path, so both must
// outlive it.
class AssParser {
public:
    AssParser(std::string_view text, const std::filesystem::path& path)
        : text_(text), path_(path), line_ending_(usual_line_ending(text)),
          file_(std::make_shared<CacheFile>()), recorder_(text, *file_) {
        file_->set_line_ending(line_ending_);
    }

    CacheFilePtr parse() {
        for (SourceLineReader lines(text_); !lines.at_end(); lines.advance()) {
            const SourceLine& line = lines.current();
            const std::string_view content = without_byte_order_mark(line.text);
            if (is_section_header(content)) {
                // Any other section header turns the reading off again.
                in_events_ = lower_case(trim(content)) == "[events]";
            } else if (in_events_ && has_label(content, "format:")) {
                const std::string_view names = content.substr(content.find(':') + 1);
                // Names are separated by commas, so nine commas mean ten fields.
                field_count_ =
                    static_cast<std::size_t>(std::count(names.begin(), names.end(), ',')) + 1;
            } else if (in_events_ && has_label(content, "dialogue:")) {
                read_dialogue(line, content);
            }
        }
        recorder_.finish();
        return file_;
    }

private:
    void read_dialogue(const SourceLine& line, std::string_view content) {
        std::size_t comma = std::string_view::npos;
        // Stops at the comma before the last field: with 10 fields it finds nine commas, and later
        // ones belong to the text. The first search starts at 0 because npos + 1 wraps round to
        // it.
        for (std::size_t i = 0; i + 1 < field_count_; ++i) {
            comma = content.find(',', comma + 1);
            if (comma == std::string_view::npos) {
                warn_at_line(path_, line.number,
                             fmt::format("Dialogue line with fewer than {} fields; kept as it is "
                                         "and not translated",
                                         field_count_));
                return;
            }
        }
        const std::string_view prefix = content.substr(0, comma);
        const std::string_view field = content.substr(comma + 1);
        const std::string_view tags = field.substr(0, leading_tags_length(field));
        // The subtraction is valid only while the line, content and field are all views into
        // text_; a copy made on the way would break it.
        const auto field_offset = static_cast<std::size_t>(field.data() - text_.data());
        const TextSpan span =
            trimmed_span(text_, field_offset + tags.size(), field_offset + field.size());
        if (span.begin == span.end) {
            return; // nothing to translate: the line stays in the layout
        }
        const std::string_view raw = text_.substr(span.begin, span.end - span.begin);
        std::string source = AssReader::item_text_of(raw);
        std::string own_text = AssReader::field_of(source);
        auto item = std::make_shared<CacheItem>(0, std::move(source));
        item->set_extra_text("dialogue_prefix", prefix);
        item->set_extra_text("leading_tags", tags);
        // Built the way ass_style in the writer starts a line: a line ending before every item but
        // the first, then prefix, comma and tags. The count must be read before the item is added.
        std::string own_layout = file_->item_count() == 0 ? "" : line_ending_;
        own_layout.append(prefix).append(",").append(tags);
        recorder_.add(std::move(item), span, own_layout, own_text);
    }

    std::string_view text_;
    const std::filesystem::path& path_;
    std::string line_ending_;
    // Must stay declared before recorder_, which is constructed from *file_.
    CacheFilePtr file_;
    LayoutRecorder recorder_;
    bool in_events_ = false;
    std::size_t field_count_ = DEFAULT_FIELD_COUNT;
};

// Searches on from behind each match, so inserted text is not scanned again. `from` must not be
// empty, or the same place would be found for ever.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        out.append(text.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace

AssReader::AssReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

// Only the capital "\N" is converted; other escapes, such as "\h", stay in the item's text as
// written.
std::string AssReader::item_text_of(std::string_view field) {
    return replaced(field, "\\N", "\n");
}

std::string AssReader::field_of(std::string_view item_text) {
    std::string field;
    field.reserve(item_text.size());
    append_field(field, item_text);
    return field;
}

void AssReader::append_field(std::string& out, std::string_view item_text) {
    // A translation's own line breaks, whatever their form (LF, CR LF or CR), are hard breaks
    // of the line.
    while (!item_text.empty()) {
        // Each round takes one line with its ending: "A", CR LF, "B" becomes "A\NB", and an ending
        // at the very end still gives a "\N".
        const FirstLine line = first_line_of(item_text);
        out += line.text;
        if (!line.ending.empty()) {
            out += "\\N";
        }
        item_text.remove_prefix(line.size());
    }
}

CacheFilePtr AssReader::items_of(std::string_view text, const std::filesystem::path& path) {
    return AssParser(text, path).parse();
}

CacheFilePtr AssReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    // The text that was read lives until items_of returns, so the parser's views hold throughout
    // the parse.
    return items_of(read_timed_text(path, metadata), path);
}

} // namespace lirane
