/*
 * Splits decoded lyrics into lines and makes an item of each line that has a well-formed leading
 * time tag and words after it. Each item goes to a LayoutRecorder with the span of its words in
 * the text and the layout the writer would produce for it by itself. Spans are offsets into the
 * one decoded text, so the views cut from a line must keep pointing into that text.
 */
#include "ModuleFolders/Formats/Lrc/LrcReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include <optional>

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_time_character(char c) {
    return (c >= '0' && c <= '9') || c == ':' || c == '.';
}

// The content of the time tag at the start of text ("[00:12.00]" gives "00:12.00"), or
// nothing when the text does not start with a well-formed one.
std::optional<std::string_view> time_tag_at(std::string_view text) {
    if (!text.starts_with('[')) {
        return std::nullopt;
    }
    std::size_t end = 1;
    while (end < text.size() && is_time_character(text[end])) {
        ++end;
    }
    // end is still 1 for "[]" and for header tags such as "[ti:"; running out of text or meeting
    // another character, as in "[00:12,00]", gives no tag either.
    if (end == 1 || end >= text.size() || text[end] != ']') {
        return std::nullopt;
    }
    return text.substr(1, end - 1);
}

// A line that means to start with a time tag ("[" and a digit) but whose tag is broken.
bool starts_like_time_tag(std::string_view text) {
    return text.size() >= 2 && text[0] == '[' && text[1] >= '0' && text[1] <= '9';
}

std::string title_of(std::string_view text) {
    const std::size_t start = text.find("[ti:");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find(']', start);
    if (end == std::string_view::npos) {
        return {};
    }
    // "[ti:Song]" at the start of the text has start 0 and end 8, so 4 characters are taken from
    // offset 4: "Song".
    return std::string(text.substr(start + 4, end - start - 4));
}

} // namespace

LrcReader::LrcReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

CacheFilePtr LrcReader::items_of(std::string_view text, const std::filesystem::path& path) {
    auto file = std::make_shared<CacheFile>();
    const std::string line_ending = usual_line_ending(text);
    file->set_line_ending(line_ending);
    file->set_extra("subtitle_title", title_of(text));
    LayoutRecorder recorder(text, *file);
    for (SourceLineReader lines(text); !lines.at_end(); lines.advance()) {
        const SourceLine& line = lines.current();
        std::string_view rest = line.text;
        // A mark left in front of the first "[" would hide that line's time tag.
        if (line.number == 1 && rest.starts_with(BYTE_ORDER_MARK)) {
            rest.remove_prefix(BYTE_ORDER_MARK.size());
        }
        const auto first_time = time_tag_at(rest);
        if (!first_time) {
            // Header tags such as [ar:] and plain lines are passed over silently; only "[" with a
            // digit after it warns.
            if (starts_like_time_tag(rest)) {
                warn_at_line(path, line.number,
                             "broken time tag; the line is kept as it is and not translated");
            }
            continue;
        }
        // Further tags (the same words sung again later) stay in front of the text.
        while (const auto time = time_tag_at(rest)) {
            // size() leaves out the two brackets, hence the + 2.
            rest.remove_prefix(time->size() + 2);
        }
        // rest still points into text, so the pointer difference is the offset just after the
        // tags, with a byte order mark counted in.
        const auto text_start = static_cast<std::size_t>(rest.data() - text.data());
        const TextSpan span = trimmed_span(text, text_start, line.end());
        if (span.begin == span.end) {
            continue;
        }
        const std::string_view source = text.substr(span.begin, span.end - span.begin);
        auto item = std::make_shared<CacheItem>(0, std::string(source));
        item->set_extra_text("subtitle_time", *first_time);
        // Must equal what LRC_STYLE in the writer puts before an item: a line ending unless it is
        // the first, then one tag. "[00:12.00][01:30.00]La" as the first item gives only
        // "[00:12.00]" here, while its span begins at "La".
        std::string own_layout = file->item_count() == 0 ? "" : line_ending;
        own_layout.append("[").append(*first_time).append("]");
        recorder.add(std::move(item), span, own_layout, source);
    }
    recorder.finish();
    return file;
}

CacheFilePtr LrcReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    return items_of(read_timed_text(path, metadata), path);
}

} // namespace lirane
