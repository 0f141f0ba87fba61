/*
 * Reads subtitle cues into items and records the layout around their text. The parser moves one
 * line cursor forward: empty lines are passed, a recognised cue is read whole, and any other block
 * is reported and skipped to the next empty line. Each cue with text becomes an item with its
 * number and time as extras, and its span goes to the recorder, which must be finished after the
 * last cue. The same time line test decides where cues start and where an unclosed one ends.
 */
#include "ModuleFolders/Formats/Srt/SrtReader.h"

#include "Base/Base.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include <fmt/format.h>

#include <algorithm>

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The empty check is needed because all_of is true for an empty line.
bool is_number_line(std::string_view line) {
    return !line.empty() && std::all_of(line.begin(), line.end(), is_digit);
}

// Consumes `count` digits (at least `minimum`, at most `maximum`) at the front of text.
bool take_digits(std::string_view& text, std::size_t minimum, std::size_t maximum) {
    std::size_t count = 0;
    while (count < text.size() && count < maximum && is_digit(text[count])) {
        ++count;
    }
    // The digits are removed even when there are too few, so after a failure the caller must give
    // up this view.
    text.remove_prefix(count);
    return count >= minimum;
}

// Consumes nothing on failure, which lets a caller try one separator and then another at the same
// place.
bool take(std::string_view& text, std::string_view what) {
    if (!text.starts_with(what)) {
        return false;
    }
    text.remove_prefix(what.size());
    return true;
}

// "H:MM:SS,mmm" with any number of hour digits and "," or "." before 1 to 3 digits.
bool take_time(std::string_view& text) {
    // The hour takes one to nine digits. "1:02:03.5" passes, while "1:2:03,500" fails because the
    // minute needs exactly two digits.
    return take_digits(text, 1, 9) && take(text, ":") && take_digits(text, 2, 2) &&
           take(text, ":") && take_digits(text, 2, 2) && (take(text, ",") || take(text, ".")) &&
           take_digits(text, 1, 3);
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

std::string_view cue_line(const SourceLine& line) {
    std::string_view text = line.text;
    if (line.number == 1 && text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return trim(text);
}

// Parses one text in a single pass. It keeps a view of the text and a reference to the path, so
// both must outlive it.
class SrtParser {
public:
    SrtParser(std::string_view text, const std::filesystem::path& path)
        : text_(text), path_(path), lines_(text), line_ending_(usual_line_ending(text)),
          file_(std::make_shared<CacheFile>()), recorder_(text, *file_) {
        file_->set_line_ending(line_ending_);
    }

    CacheFilePtr parse() {
        // Every branch moves the cursor by at least one line, which is what ends the loop.
        while (!lines_.at_end()) {
            if (cue_line(lines_.current()).empty()) {
                lines_.advance();
            } else if (starts_cue()) {
                read_cue();
            } else {
                warn_at_line(path_, lines_.current().number,
                             broken_block_reason() + "; kept as it is and not translated");
                skip_to_blank_line();
            }
        }
        recorder_.finish();
        return file_;
    }

private:
    // A cue starts at a number line followed by a time line, or at a time line alone.
    bool starts_cue() const {
        const std::string_view line = cue_line(lines_.current());
        if (is_number_line(line)) {
            // Looks one line ahead without moving the cursor. A subtitle text such as "1984"
            // therefore counts as a cue number only when a time line follows it.
            return lines_.next() != nullptr && SrtReader::is_time_line(cue_line(*lines_.next()));
        }
        return SrtReader::is_time_line(line);
    }

    // Expects that starts_cue() has just returned false: for a number line it is then already
    // known that no valid time line follows, and only the kind of failure is left to tell.
    std::string broken_block_reason() const {
        const std::string_view line = cue_line(lines_.current());
        if (!is_number_line(line)) {
            return line.find("-->") != std::string_view::npos ? "broken time line"
                                                              : "text outside any cue";
        }
        if (lines_.next() == nullptr || cue_line(*lines_.next()).empty()) {
            return "cue number without a time line";
        }
        return "cue " + std::string(line) + " has a broken time line";
    }

    void skip_to_blank_line() {
        while (!lines_.at_end() && !cue_line(lines_.current()).empty()) {
            lines_.advance();
        }
    }

    // Reads the cue at the current line, up to the empty line after it or the next cue.
    void read_cue() {
        // Stays empty for a cue that starts directly at its time line.
        std::string_view number;
        if (is_number_line(cue_line(lines_.current()))) {
            number = cue_line(lines_.current());
            lines_.advance();
        }
        const std::string_view time = cue_line(lines_.current());
        lines_.advance();
        text_lines_.clear();
        while (!lines_.at_end() && !cue_line(lines_.current()).empty()) {
            // Checked before the line is taken as text. The cursor stays on it, so parse() reads
            // it as the next cue and the two do not merge into one item.
            if (starts_cue()) {
                warn_at_line(path_, lines_.current().number,
                             "the cue before this line is not closed by an empty line; a new "
                             "cue starts here");
                break;
            }
            text_lines_.push_back(lines_.current());
            lines_.advance();
        }
        // A cue with a time but no text lines gives no item, as there is nothing to translate.
        if (!text_lines_.empty()) {
            add_item(number, time);
        }
    }

    void add_item(std::string_view number, std::string_view time) {
        CueText cue = cue_text(text_, text_lines_, line_ending_);
        // Only the source is moved out of cue; its span and own_text are still needed for the
        // recorder below.
        auto item = std::make_shared<CacheItem>(0, std::move(cue.source));
        item->set_extra_text("subtitle_number", number);
        item->set_extra_text("subtitle_time", time);
        // Every item but the first opens with two line endings, one to end the previous text and
        // one for the empty line between cues: "\n\n2\n" and then the time line.
        std::string own_layout = file_->item_count() == 0 ? "" : line_ending_ + line_ending_;
        own_layout.append(number).append(line_ending_).append(time).append(line_ending_);
        recorder_.add(std::move(item), cue.span, own_layout, cue.own_text);
    }

    std::string_view text_;
    const std::filesystem::path& path_;
    SourceLineReader lines_;
    std::string line_ending_;
    // Must stay declared before recorder_, which is constructed from the file it points to.
    CacheFilePtr file_;
    LayoutRecorder recorder_;
    std::vector<SourceLine> text_lines_; // of the cue being read
};

} // namespace

SrtReader::SrtReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

// Works on its own copy of the view, so the caller's line stays whole. Whatever follows the second
// time is not examined: "00:00:01,000 --> 00:00:02,000 X1:40" is still a time line.
bool SrtReader::is_time_line(std::string_view line) {
    skip_blanks(line);
    if (!take_time(line)) {
        return false;
    }
    skip_blanks(line);
    if (!take(line, "-->")) {
        return false;
    }
    skip_blanks(line);
    return take_time(line);
}

// Takes text that is already decoded; the path serves only to name the file in warnings.
CacheFilePtr SrtReader::items_of(std::string_view text, const std::filesystem::path& path) {
    return SrtParser(text, path).parse();
}

CacheFilePtr SrtReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    auto file = items_of(read_timed_text(path, metadata), path);
    if (file->item_count() == 0) {
        // The file is left out of the project, so no empty copy of it is written either.
        Base::warning(
            fmt::format(fmt::runtime(Base::tra("{file}：文件中没有字幕，不翻译也不输出此文件。")),
                        fmt::arg("file", path.string())));
    }
    return file;
}

} // namespace lirane
