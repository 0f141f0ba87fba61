#include "ModuleFolders/Formats/Vtt/VttReader.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t take_digits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && is_digit(text[count])) {
        ++count;
    }
    text.remove_prefix(count);
    return count;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// "mm:ss.ttt" or "hh:mm:ss.ttt" (hours of two or more digits).
bool take_timestamp(std::string_view& text) {
    const std::size_t first = take_digits(text);
    if (first < 2 || !take(text, ':') || take_digits(text) != 2) {
        return false;
    }
    if (take(text, ':') && take_digits(text) != 2) {
        return false;
    }
    return take(text, '.') && take_digits(text) == 3;
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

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
    return has_arrow(line) || (!line.empty() && is_digit(line.front()));
}

class VttParser {
public:
    VttParser(std::string_view text, const std::filesystem::path& path)
        : text_(text), path_(path), lines_(split_source_lines(text)),
          line_ending_(usual_line_ending(lines_)), file_(std::make_shared<CacheFile>()),
          recorder_(text, *file_) {
        file_->set_line_ending(line_ending_);
    }

    CacheFilePtr parse() {
        std::size_t i = next_blank_line(0); // the header
        while (i < lines_.size()) {
            if (is_blank(lines_[i].text)) {
                ++i;
            } else {
                i = read_block(i);
            }
        }
        recorder_.finish();
        return file_;
    }

private:
    std::size_t next_blank_line(std::size_t i) const {
        while (i < lines_.size() && !is_blank(lines_[i].text)) {
            ++i;
        }
        return i;
    }

    std::string_view line(std::size_t i) const { return trim(lines_[i].text); }

    // Reads the block starting at line i; returns the line after it.
    std::size_t read_block(std::size_t i) {
        const std::string_view first = line(i);
        if (is_non_cue_block(first)) {
            return next_blank_line(i);
        }
        std::size_t timing = i;
        if (!has_arrow(first) && i + 1 < lines_.size() && has_arrow(line(i + 1))) {
            timing = i + 1; // after the cue identifier
        }
        if (!VttReader::is_timing_line(line(timing))) {
            warn_at_line(path_, lines_[timing].number,
                         std::string(looks_like_timing(line(timing))
                                         ? "broken timing line"
                                         : "block without a timing line") +
                             "; kept as it is and not translated");
            return next_blank_line(i);
        }
        return read_cue(timing);
    }

    // Reads the cue at its timing line, and the cues that follow it without an empty line;
    // returns the line after them.
    std::size_t read_cue(std::size_t timing) {
        for (;;) {
            std::size_t i = timing + 1;
            const std::size_t first_text = i;
            while (i < lines_.size() && !is_blank(lines_[i].text) &&
                   !VttReader::is_timing_line(line(i))) {
                ++i;
            }
            if (i > first_text) {
                add_item(line(timing), first_text, i);
            }
            if (i >= lines_.size() || is_blank(lines_[i].text)) {
                return i;
            }
            warn_at_line(path_, lines_[i].number,
                         "the cue before this line is not closed by an empty line; a new cue "
                         "starts here");
            timing = i;
        }
    }

    void add_item(std::string_view timing, std::size_t first, std::size_t end) {
        std::string source;
        std::string own_text;
        for (std::size_t k = first; k < end; ++k) {
            source += k == first ? "" : "\n";
            own_text += k == first ? "" : line_ending_;
            source += line(k);
            own_text += line(k);
        }
        auto item = std::make_shared<CacheItem>(0, std::move(source));
        item->set_extra("subtitle_time", std::string(timing));
        const TextSpan span = {
            trimmed_span(text_, lines_[first].offset, lines_[first].end()).begin,
            trimmed_span(text_, lines_[end - 1].offset, lines_[end - 1].end()).end};
        std::string own_layout = line_ending_ + line_ending_;
        own_layout.append(timing).append(line_ending_);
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

VttReader::VttReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

bool VttReader::is_timing_line(std::string_view line) {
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
