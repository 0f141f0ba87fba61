/*
 * Splits timed text into lines, records what surrounds each item's text, and later puts the pieces
 * together again. While reading, LayoutRecorder compares the real bytes around and inside each
 * text with what the writer would produce, and stores only the differences as extras. While
 * writing, rebuild() prefers those extras and falls back on the format's style functions. The two
 * halves meet only through the three extra names below, so a name must be the same on both sides.
 */
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include "Base/Base.h"
#include "Base/StringUtil.h"
#include "Base/TextCodec.h"
#include "Base/TextFile.h"

#include <fmt/format.h>

#include <cstring>

namespace lirane {

namespace {

constexpr const char* LAYOUT = "layout";
constexpr const char* LAYOUT_TAIL = "layout_tail";
constexpr const char* RAW_TEXT = "raw_text";

// The number of the first line that does not decode on its own, or 0 when every line does
// (an encoding whose line breaks are not single bytes, such as UTF-16).
std::size_t first_undecodable_line(std::string_view bytes, const std::string& encoding) {
    // The bytes are cut at LF before decoding, so the count is of LF lines: a lone CR does not
    // start a new one here.
    std::size_t number = 1;
    for (std::size_t start = 0; start < bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        try {
            decode_text(bytes.substr(start, end - start), encoding, {});
        } catch (const TextCodecError&) {
            return number;
        }
        // Steps over the LF. For a last line without one, start passes the size and the loop ends.
        start = end + 1;
    }
    return 0;
}

// Anything but a string counts as empty text, so a file extra of another type adds nothing to the
// output.
std::string text_of(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

// Loads the line at hand and the one after it. An empty text leaves both unset, so at_end() holds
// from the start.
SourceLineReader::SourceLineReader(std::string_view text) : text_(text) {
    current_ = line_at(0, 1);
    if (current_) {
        next_ = line_at(current_->end() + current_->ending.size(), 2);
    }
}

FirstLine first_line_of(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Two scans with memchr, which looks at many bytes at once: find_first_of would look up
    // each character in the set of two. A line ends at its first CR or LF.
    const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    // The CR is looked for only before the first LF, as a later one cannot end this line. In
    // "a\rb\nc" the LF is at 3 and the CR at 1, so the line is "a" with a break of one character;
    // in "a\r\nb" the break has two.
    const std::size_t before_lf =
        lf != nullptr ? static_cast<std::size_t>(lf - text.data()) : text.size();
    const auto* cr = static_cast<const char*>(std::memchr(text.data(), '\r', before_lf));
    const std::size_t end = cr != nullptr ? static_cast<std::size_t>(cr - text.data()) : before_lf;
    const std::size_t break_length =
        end == text.size() ? 0 : (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return {text.substr(0, end), text.substr(end, break_length)};
}

std::optional<SourceLine> SourceLineReader::line_at(std::size_t offset, std::size_t number) const {
    if (offset >= text_.size()) {
        return std::nullopt;
    }
    const FirstLine line = first_line_of(text_.substr(offset));
    return SourceLine{line.text, line.ending, number, offset};
}

// The look-ahead line becomes the current one and a new one is read behind it. In "a\r\nb" the
// second line starts at 1 + 2 = 3. After the last line next_ is already empty, so current_ becomes
// empty too, and further calls change nothing.
void SourceLineReader::advance() {
    current_ = next_;
    if (current_) {
        next_ = line_at(current_->end() + current_->ending.size(), current_->number + 1);
    }
}

std::string usual_line_ending(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) {
        return "\n";
    }
    return text.compare(at, 2, "\r\n") == 0 ? "\r\n" : std::string(1, text[at]);
}

std::string read_timed_text(const std::filesystem::path& path, const PreReadMetadata& metadata) {
    const std::string bytes = read_text_file(path);
    try {
        return decode_text(bytes, metadata.encoding, path.string());
    } catch (const TextCodecError& error) {
        // The search for the line runs only after the whole text has failed to decode, so a valid
        // file is decoded once. If each line decodes by itself there is no line to name, and the
        // first error goes on unchanged.
        const std::size_t line = first_undecodable_line(bytes, metadata.encoding);
        if (line == 0) {
            throw;
        }
        throw TextCodecError(fmt::format("{}, line {}: the text is not valid {} ({})",
                                         path.string(), line, metadata.encoding, error.what()));
    }
}

void warn_at_line(const std::filesystem::path& path, std::size_t line_number,
                  std::string_view what) {
    Base::warning(fmt::format("{}, line {}: {}", path.string(), line_number, what));
}

TextSpan trimmed_span(std::string_view whole, std::size_t begin, std::size_t end) {
    const std::string_view trimmed = trim(whole.substr(begin, end - begin));
    if (trimmed.empty()) {
        // Blank text gives an empty span at begin, so its white space falls into the layout of
        // whatever is recorded next.
        return {begin, begin};
    }
    // trim() must return a view into the same buffer, since the offset comes from the distance
    // between pointers. For "x  ab " with begin 1 and end 6 the span is 3 to 5.
    const auto start = static_cast<std::size_t>(trimmed.data() - whole.data());
    return {start, start + trimmed.size()};
}

// Needs at least one line, because front() and back() are read without a check.
CueText cue_text(std::string_view whole, const std::vector<SourceLine>& lines,
                 std::string_view line_ending) {
    CueText cue;
    for (const auto& line : lines) {
        const std::string_view trimmed = trim(line.text);
        // Compares addresses, not contents, so a later line with the same text as the first still
        // gets its break.
        if (&line != &lines.front()) {
            cue.source += '\n';
            cue.own_text += line_ending;
        }
        cue.source += trimmed;
        cue.own_text += trimmed;
    }
    // The span runs from the first line's trimmed start to the last line's trimmed end, so white
    // space at inner line ends stays inside it. With CR LF, "Hi " and "you" give the own text
    // "Hi\r\nyou", which differs from the raw text, and add() then stores the raw form.
    cue.span = {trimmed_span(whole, lines.front().offset, lines.front().end()).begin,
                trimmed_span(whole, lines.back().offset, lines.back().end()).end};
    return cue;
}

LayoutRecorder::LayoutRecorder(std::string_view text, CacheFile& file) : text_(text), file_(file) {}

void LayoutRecorder::add(CacheItemPtr item, TextSpan span, std::string_view own_layout,
                         std::string_view own_text) {
    // Items must be added in source order without overlap: a span that begins before position_
    // would make this unsigned difference wrap round.
    const std::string_view layout = text_.substr(position_, span.begin - position_);
    if (layout != own_layout) {
        item->set_extra_text(LAYOUT, layout);
    }
    const std::string_view raw = text_.substr(span.begin, span.end - span.begin);
    if (raw != own_text) {
        item->set_extra_text(RAW_TEXT, raw);
    }
    // The next layout starts where this text ends, so each byte of the source belongs to one
    // layout, one text or the tail.
    position_ = span.end;
    file_.add_item(std::move(item));
}

void LayoutRecorder::finish() {
    // Call this once, after the last add(). For a file without items position_ is still 0, and the
    // whole text becomes the tail.
    file_.set_extra_text(LAYOUT_TAIL, text_.substr(position_));
}

namespace {

void rebuild(const CacheFile& file, const TimedTextStyle& style, bool source_text,
             const AfterItem& after_item, ChunkedOutput& output) {
    const auto items = file.items();
    const std::string line_ending = file.line_ending();
    std::string& out = output.text();
    bool first = true;
    for (const auto& item : items) {
        {
            // One lock for all of the item's fields: the look-ups below only re-enter it.
            const auto lock = item->atomic_scope();
            // The stored layout is appended directly when there is one; the style builds the lines
            // only when the look-up finds nothing.
            if (!item->append_extra_text(out, LAYOUT)) {
                style.layout(out, *item, line_ending, first);
            }
            first = false;
            item->visit_texts([&](const CacheItem::Texts& texts) {
                const std::string_view text = source_text ? texts.source : texts.final_text;
                // An untranslated text goes back exactly as the source held it.
                if (text != texts.source || !item->append_extra_text(out, RAW_TEXT)) {
                    style.text(out, text, line_ending);
                }
                if (after_item) {
                    after_item(out, *item, texts, line_ending);
                }
            });
        }
        // Stands outside the inner block, so the item's lock is released before the checkpoint.
        output.checkpoint();
    }
    out += text_of(file.get_extra(LAYOUT_TAIL));
}

// The whole text at once, in a buffer of about the output's size: one allocation instead of
// a dozen doublings.
std::string rebuilt_whole(const CacheFile& file, const TimedTextStyle& style, bool source_text,
                          const AfterItem& after_item) {
    ChunkedOutput out;
    // A rough guess of 96 bytes per item, doubled when something is added after each: 1,000 items
    // reserve 96,000 or 192,000 bytes. A wrong guess costs only memory or a reallocation.
    out.text().reserve(file.item_count() * (after_item ? 192 : 96));
    rebuild(file, style, source_text, after_item, out);
    return std::move(out.text());
}

} // namespace

void rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style, ChunkedOutput& out) {
    rebuild(file, style, false, {}, out);
}

std::string rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style) {
    return rebuilt_whole(file, style, false, {});
}

void rebuild_with_source_text(const CacheFile& file, const TimedTextStyle& style,
                              const AfterItem& after_item, ChunkedOutput& out) {
    rebuild(file, style, true, after_item, out);
}

std::string rebuild_with_source_text(const CacheFile& file, const TimedTextStyle& style,
                                     const AfterItem& after_item) {
    return rebuilt_whole(file, style, true, after_item);
}

namespace {

// Whether a byte is printable ASCII, which is never white space; other bytes may be, or may
// start a Unicode space, and are left to trim().
bool is_printable_ascii(char byte) {
    return byte > 0x20 && byte < 0x7F;
}

// The line without white space at either end; most lines have none, which two bytes show.
std::string_view trimmed_line(std::string_view line) {
    if (!line.empty() && is_printable_ascii(line.front()) && is_printable_ascii(line.back())) {
        return line;
    }
    return trim(line);
}

} // namespace

// With "\n" as separator, "a\r\n\r\n b " becomes "a\nb". A text of blank lines appends nothing,
// not even a separator.
void append_non_empty_lines(std::string& out, std::string_view text, std::string_view separator) {
    bool first = true;
    while (!text.empty()) {
        const FirstLine line = first_line_of(text);
        if (const auto trimmed = trimmed_line(line.text); !trimmed.empty()) {
            if (!first) {
                out += separator;
            }
            out += trimmed;
            first = false;
        }
        // A text that is not empty always has a first line or a line break to remove, so the loop
        // ends.
        text.remove_prefix(line.size());
    }
}

} // namespace lirane
