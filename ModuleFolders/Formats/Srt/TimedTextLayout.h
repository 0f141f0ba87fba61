#pragma once

#include "ModuleFolders/Cache/CacheFile.h"
#include "ModuleFolders/Cache/ChunkedOutput.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Subtitle and lyric files are written back byte for byte apart from their translated text:
// timing lines, cue settings, styles, comments, header tags, blank lines, line breaks and a
// byte-order mark all come back as they were. The readers record, for each item, the exact
// source text between the previous item's text and its own ("layout"), and the text after the
// last item ("layout_tail" of the file). A layout that the writer would produce by itself from
// the item's other extras is not stored, so a well-formed file costs nothing extra.

// One line of a decoded text with its line break kept apart.
struct SourceLine {
    std::string_view text;   // without its line break
    std::string_view ending; // "\r\n", "\n", "\r", or empty for a last line without one
    std::size_t number = 0;  // counted from 1
    std::size_t offset = 0;  // of `text` in the whole text
    std::size_t end() const { return offset + text.size(); }
};

// A text's first line and the line break after it ("\r\n", "\n", "\r", or empty when the
// text has none): how SourceLineReader splits lines, for callers that only go forward.
struct FirstLine {
    std::string_view text;
    std::string_view ending;
    // The length of the line with its line break, to remove it from the front of the text.
    std::size_t size() const { return text.size() + ending.size(); }
};
FirstLine first_line_of(std::string_view text);

// Goes through the lines of a text, split at LF, CR LF and CR (a final line break starts no
// empty line), with one line of look-ahead; no list of all lines is built, so a large file
// costs no more than its text and its items.
class SourceLineReader {
public:
    explicit SourceLineReader(std::string_view text);

    bool at_end() const { return !current_; }
    // The line at hand; only while not at_end().
    const SourceLine& current() const { return *current_; }
    // The line after it, or null.
    const SourceLine* next() const { return next_ ? &*next_ : nullptr; }
    void advance();

private:
    std::optional<SourceLine> line_at(std::size_t offset, std::size_t number) const;

    std::string_view text_;
    std::optional<SourceLine> current_;
    std::optional<SourceLine> next_;
};

// The first line break of the text, else "\n": what translated multi-line texts use.
std::string usual_line_ending(std::string_view text);

// The file's text decoded strictly; an undecodable byte is reported with its line number.
std::string read_timed_text(const std::filesystem::path& path, const PreReadMetadata& metadata);

// Warns, on the console, about something found at a line of a file.
void warn_at_line(const std::filesystem::path& path, std::size_t line_number,
                  std::string_view what);

// The start and end offsets of the text without white space at either end.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
TextSpan trimmed_span(std::string_view whole, std::size_t begin, std::size_t end);

// The text of a cue's lines, each trimmed: joined by "\n" as the item's source text, joined by
// the file's line break as the writer would write it back, and where it stands in the whole.
struct CueText {
    std::string source;
    std::string own_text;
    TextSpan span;
};
CueText cue_text(std::string_view whole, const std::vector<SourceLine>& lines,
                 std::string_view line_ending);

// Records the items of one file with what lies around them.
class LayoutRecorder {
public:
    LayoutRecorder(std::string_view text, CacheFile& file);

    // Adds an item whose raw text spans [span.begin, span.end) of the source. `own_layout`
    // is what the writer puts before the item when it has no stored layout; `own_text` is
    // what it writes for the untranslated source text. Differences are stored.
    void add(CacheItemPtr item, TextSpan span, std::string_view own_layout,
             std::string_view own_text);
    // Stores what follows the last item.
    void finish();

private:
    std::string_view text_;
    CacheFile& file_;
    std::size_t position_ = 0;
};

// How a format lays out its items when it writes them. Each part is appended to the output
// in place: a file of fifty thousand cues should not cost a few temporary strings per cue.
struct TimedTextStyle {
    // What goes before an item that has no stored layout; `first` for the file's first item.
    std::function<void(std::string& out, const CacheItem& item, std::string_view line_ending,
                       bool first)>
        layout;
    // The written form of a text (its line breaks in the format's form).
    std::function<void(std::string& out, std::string_view text, std::string_view line_ending)> text;
};

// Something a writer adds after each item's text (a second line with the translation, for a
// bilingual copy); it is given the item's texts, read under the item's lock.
using AfterItem = std::function<void(std::string& out, const CacheItem& item,
                                     const CacheItem::Texts& texts, std::string_view line_ending)>;

// The file rebuilt with each item's final text: identical to the source when nothing is
// translated. Appended to `out` with a checkpoint after each item.
void rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style, ChunkedOutput& out);
std::string rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style);
// The file rebuilt with each item's source text, each followed by `after_item`.
void rebuild_with_source_text(const CacheFile& file, const TimedTextStyle& style,
                              const AfterItem& after_item, ChunkedOutput& out);
std::string rebuild_with_source_text(const CacheFile& file, const TimedTextStyle& style,
                                     const AfterItem& after_item);

// Appends the lines of a text, each trimmed, without the empty ones, joined with a separator.
void append_non_empty_lines(std::string& out, std::string_view text, std::string_view separator);

} // namespace lirane
