#pragma once

#include "ModuleFolders/Cache/CacheFile.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <filesystem>
#include <functional>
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

// Lines split at LF, CR LF and CR; a final line break starts no empty line.
std::vector<SourceLine> split_source_lines(std::string_view text);

// The line break of the file's first line, else "\n": what translated multi-line texts use.
std::string usual_line_ending(const std::vector<SourceLine>& lines);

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

// How a format lays out its items when it writes them.
struct TimedTextStyle {
    // What goes before an item that has no stored layout; `first` for the file's first item.
    std::function<std::string(const CacheItem& item, const CacheFile& file, bool first)> layout;
    // The written form of a text (its line breaks in the format's form).
    std::function<std::string(std::string_view text, const CacheFile& file)> text;
};

// The file rebuilt with each item's final text: identical to the source when nothing is
// translated. `after_item`, when given, adds something after each item's text (a second
// line with the translation, for a bilingual copy).
std::string
rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style,
                   const std::function<std::string(const CacheItem& item, const CacheFile& file)>&
                       after_item = {});
// The file rebuilt with each item's source text, each followed by `after_item`.
std::string rebuild_with_source_text(
    const CacheFile& file, const TimedTextStyle& style,
    const std::function<std::string(const CacheItem& item, const CacheFile& file)>& after_item);

// The lines of a text, each trimmed, without the empty ones.
std::vector<std::string_view> non_empty_trimmed_lines(std::string_view text);
// Those lines joined with a separator.
std::string join_non_empty_lines(std::string_view text, std::string_view separator);

} // namespace lirane
