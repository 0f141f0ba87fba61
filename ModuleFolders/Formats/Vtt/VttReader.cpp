/*
 * Splits a WebVTT text into one cache item per cue that has text, and hands each item to a layout
 * recorder with its place in the source. VttParser goes through the lines once: it passes the
 * header, then takes block after block, and read_block decides whether a block is skipped, warned
 * about or read as cues. The small helpers consume a view from its front, and is_timing_line joins
 * them into the test that decides where a cue starts.
 */
#include "ModuleFolders/Formats/Vtt/VttReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only the number of digits matters to the callers, so their value is not computed.
std::size_t take_digits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && is_digit(text[count])) {
        ++count;
    }
    text.remove_prefix(count);
    return count;
}

// A mismatch leaves the text untouched, so a caller can try an optional part and go on from the
// same place.
bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// "mm:ss.ttt" or "hh:mm:ss.ttt" (hours of two or more digits). Files in the wild also carry
// one or two fraction digits ("00:02:04.08"), which players and subtitle libraries take, so
// they are read too; the timing line is kept as written, so they come back unchanged.
bool take_timestamp(std::string_view& text) {
    const std::size_t first = take_digits(text);
    if (first < 2 || !take(text, ':') || take_digits(text) != 2) {
        return false;
    }
    // A second colon means that the first number was hours, and two digits of seconds must follow:
    // "01:02:03.5" passes, "01:02:3.5" does not. Without it, "00:01.000" goes straight on to the
    // fraction.
    if (take(text, ':') && take_digits(text) != 2) {
        return false;
    }
    if (!take(text, '.')) {
        return false;
    }
    const std::size_t fraction = take_digits(text);
    return fraction >= 1 && fraction <= 3;
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// The keyword must end the line or be followed by a blank, so "NOTE x" matches and "NOTES" does
// not.
bool has_keyword(std::string_view line, std::string_view keyword) {
    return line.starts_with(keyword) &&
           (line.size() == keyword.size() || line[keyword.size()] == ' ' ||
            line[keyword.size()] == '\t');
}

// Blocks that are not cues and hold nothing to translate.
bool is_non_cue_block(std::string_view first_line) {
    return has_keyword(first_line, "NOTE") || has_keyword(first_line, "STYLE") ||
           has_keyword(first_line, "REGION");
}

bool has_arrow(std::string_view line) {
    return line.find("-->") != std::string_view::npos;
}

// A line meant as a timing line, whether or not it is one.
bool looks_like_timing(std::string_view line) {
    // Affects only the wording of the warning, so a leading digit is enough.
    return has_arrow(line) || (!line.empty() && is_digit(line.front()));
}

class VttParser {
public:
    // Members are initialised in the order of their declaration, so file_ must stay declared
    // before recorder_, which is built from it. The text and the path are held by reference and
    // must outlive the parser.
    VttParser(std::string_view text, const std::filesystem::path& path)
        : text_(text), path_(path), lines_(text), line_ending_(usual_line_ending(text)),
          file_(std::make_shared<CacheFile>()), recorder_(text, *file_) {
        file_->set_line_ending(line_ending_);
    }

    CacheFilePtr parse() {
        skip_to_blank_line(); // the header
        // Each pass must move past at least one line or the loop would not end; read_block does so
        // on each of its paths.
        while (!lines_.at_end()) {
            if (is_blank(lines_.current().text)) {
                lines_.advance();
            } else {
                read_block();
            }
        }
        recorder_.finish();
        return file_;
    }

private:
    void skip_to_blank_line() {
        while (!lines_.at_end() && !is_blank(lines_.current().text)) {
            lines_.advance();
        }
    }

    std::string_view line() const { return trim(lines_.current().text); }

    void read_block() {
        // Tested first, so that a NOTE whose second line holds an arrow is not taken for a cue
        // identifier.
        if (is_non_cue_block(line())) {
            skip_to_blank_line();
            return;
        }
        // The looser arrow test is used here rather than is_timing_line: with "7" above a broken
        // timing line, the identifier is still passed and the warning names the broken line.
        if (!has_arrow(line()) && lines_.next() != nullptr &&
            has_arrow(trim(lines_.next()->text))) {
            lines_.advance(); // past the cue identifier
        }
        if (!VttReader::is_timing_line(line())) {
            warn_at_line(path_, lines_.current().number,
                         std::string(looks_like_timing(line()) ? "broken timing line"
                                                               : "block without a timing line") +
                             "; kept as it is and not translated");
            skip_to_blank_line();
            return;
        }
        read_cues();
    }

    // Reads the cue at its timing line, and the cues that follow it without an empty line.
    void read_cues() {
        for (;;) {
            // Taken before advancing, because line() speaks of the current line.
            const std::string_view timing = line();
            lines_.advance();
            text_lines_.clear();
            // Only a valid timing line ends the text early, so a spoken line such as "a --> b"
            // stays part of the cue.
            while (!lines_.at_end() && !is_blank(lines_.current().text) &&
                   !VttReader::is_timing_line(line())) {
                text_lines_.push_back(lines_.current());
                lines_.advance();
            }
            // A timing line with no text under it makes no item, as there is nothing to translate.
            if (!text_lines_.empty()) {
                add_item(timing);
            }
            // If the text ended neither at the end of the file nor at a blank line, it ended at a
            // timing line, which is what the next pass needs to start from.
            if (lines_.at_end() || is_blank(lines_.current().text)) {
                return;
            }
            warn_at_line(path_, lines_.current().number,
                         "the cue before this line is not closed by an empty line; a new cue "
                         "starts here");
        }
    }

    void add_item(std::string_view timing) {
        CueText cue = cue_text(text_, text_lines_, line_ending_);
        auto item = std::make_shared<CacheItem>(0, std::move(cue.source));
        item->set_extra_text("subtitle_time", timing);
        // Spells out the same characters that the style in the writer puts before a cue's text, so
        // a change to one calls for the same change to the other.
        std::string own_layout = line_ending_ + line_ending_;
        own_layout.append(timing).append(line_ending_);
        recorder_.add(std::move(item), cue.span, own_layout, cue.own_text);
    }

    std::string_view text_;
    const std::filesystem::path& path_;
    SourceLineReader lines_;
    std::string line_ending_;
    CacheFilePtr file_;
    LayoutRecorder recorder_;
    std::vector<SourceLine> text_lines_; // of the cue being read
};

} // namespace

VttReader::VttReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

bool VttReader::is_timing_line(std::string_view line) {
    // A byte order mark would stand before the first digit and make the timestamp test fail.
    if (line.starts_with(BYTE_ORDER_MARK)) {
        line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    skip_blanks(line);
    if (!take_timestamp(line)) {
        return false;
    }
    skip_blanks(line);
    if (!line.starts_with("-->")) {
        return false;
    }
    line.remove_prefix(3);
    skip_blanks(line);
    // Cue settings must be set off by a blank: "00:04.000 align:start" passes as an end time,
    // "00:04.000x" does not.
    return take_timestamp(line) && (line.empty() || line.front() == ' ' || line.front() == '\t');
}

CacheFilePtr VttReader::items_of(std::string_view text, const std::filesystem::path& path) {
    return VttParser(text, path).parse();
}

CacheFilePtr VttReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    return items_of(read_timed_text(path, metadata), path);
}

} // namespace lirane
