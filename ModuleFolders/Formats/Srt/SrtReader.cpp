#include "ModuleFolders/Formats/Srt/SrtReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include <algorithm>

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_number_line(std::string_view line) {
    return !line.empty() && std::all_of(line.begin(), line.end(), is_digit);
}

// Consumes `count` digits (at least `minimum`, at most `maximum`) at the front of text.
bool take_digits(std::string_view& text, std::size_t minimum, std::size_t maximum) {
    std::size_t count = 0;
    while (count < text.size() && count < maximum && is_digit(text[count])) {
        ++count;
    }
    text.remove_prefix(count);
    return count >= minimum;
}

bool take(std::string_view& text, std::string_view what) {
    if (!text.starts_with(what)) {
        return false;
    }
    text.remove_prefix(what.size());
    return true;
}

// "H:MM:SS,mmm" with any number of hour digits and "," or "." before 1 to 3 digits.
bool take_time(std::string_view& text) {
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

class SrtParser {
public:
    SrtParser(std::string_view text, const std::filesystem::path& path)
        : text_(text), path_(path), lines_(split_source_lines(text)),
          line_ending_(usual_line_ending(lines_)), file_(std::make_shared<CacheFile>()),
          recorder_(text, *file_) {
        file_->set_line_ending(line_ending_);
    }

    CacheFilePtr parse() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            const std::string_view line = cue_line(lines_[i]);
            if (line.empty()) {
                ++i;
            } else if (starts_cue(i)) {
                i = read_cue(i);
            } else {
                warn_at_line(path_, lines_[i].number,
                             broken_block_reason(i) + "; kept as it is and not translated");
                i = next_blank_line(i);
            }
        }
        recorder_.finish();
        return file_;
    }

private:
    // A cue starts at a number line followed by a time line, or at a time line alone.
    bool starts_cue(std::size_t i) const {
        const std::string_view line = cue_line(lines_[i]);
        if (is_number_line(line)) {
            return i + 1 < lines_.size() && SrtReader::is_time_line(cue_line(lines_[i + 1]));
        }
        return SrtReader::is_time_line(line);
    }

    std::string broken_block_reason(std::size_t i) const {
        const std::string_view line = cue_line(lines_[i]);
        if (!is_number_line(line)) {
            return line.find("-->") != std::string_view::npos ? "broken time line"
                                                              : "text outside any cue";
        }
        if (i + 1 >= lines_.size() || cue_line(lines_[i + 1]).empty()) {
            return "cue number without a time line";
        }
        return "cue " + std::string(line) + " has a broken time line";
    }

    std::size_t next_blank_line(std::size_t i) const {
        while (i < lines_.size() && !cue_line(lines_[i]).empty()) {
            ++i;
        }
        return i;
    }

    // Reads the cue starting at line i; returns the line after it.
    std::size_t read_cue(std::size_t i) {
        std::string_view number;
        if (is_number_line(cue_line(lines_[i]))) {
            number = cue_line(lines_[i++]);
        }
        const std::string_view time = cue_line(lines_[i++]);
        const std::size_t first_text = i;
        while (i < lines_.size() && !cue_line(lines_[i]).empty()) {
            if (starts_cue(i)) {
                warn_at_line(path_, lines_[i].number,
                             "the cue before this line is not closed by an empty line; a new "
                             "cue starts here");
                break;
            }
            ++i;
        }
        if (i > first_text) {
            add_item(number, time, first_text, i);
        }
        return i;
    }

    void add_item(std::string_view number, std::string_view time, std::size_t first,
                  std::size_t end) {
        std::string source;
        std::string own_text;
        for (std::size_t k = first; k < end; ++k) {
            const std::string_view line = trim(lines_[k].text);
            source += k == first ? "" : "\n";
            own_text += k == first ? "" : line_ending_;
            source += line;
            own_text += line;
        }
        auto item = std::make_shared<CacheItem>(0, std::move(source));
        item->set_extra("subtitle_number", std::string(number));
        item->set_extra("subtitle_time", std::string(time));
        const TextSpan span = {
            trimmed_span(text_, lines_[first].offset, lines_[first].end()).begin,
            trimmed_span(text_, lines_[end - 1].offset, lines_[end - 1].end()).end};
        std::string own_layout = file_->item_count() == 0 ? "" : line_ending_ + line_ending_;
        own_layout.append(number).append(line_ending_).append(time).append(line_ending_);
        recorder_.add(std::move(item), span, own_layout, own_text);
    }

    std::string_view text_;
    const std::filesystem::path& path_;
    std::vector<SourceLine> lines_;
    std::string line_ending_;
    CacheFilePtr file_;
    LayoutRecorder recorder_;
};

} // namespace

SrtReader::SrtReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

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

CacheFilePtr SrtReader::items_of(std::string_view text, const std::filesystem::path& path) {
    return SrtParser(text, path).parse();
}

CacheFilePtr SrtReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    return items_of(read_timed_text(path, metadata), path);
}

} // namespace lirane
