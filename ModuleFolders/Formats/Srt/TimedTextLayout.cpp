#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include "Base/Base.h"
#include "Base/StringUtil.h"
#include "Base/TextCodec.h"
#include "Base/TextFile.h"

#include <fmt/format.h>

namespace lirane {

namespace {

constexpr const char* LAYOUT = "layout";
constexpr const char* LAYOUT_TAIL = "layout_tail";
constexpr const char* RAW_TEXT = "raw_text";

// The number of the first line that does not decode on its own, or 0 when every line does
// (an encoding whose line breaks are not single bytes, such as UTF-16).
std::size_t first_undecodable_line(std::string_view bytes, const std::string& encoding) {
    std::size_t number = 1;
    for (std::size_t start = 0; start < bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        try {
            decode_text(bytes.substr(start, end - start), encoding, {});
        } catch (const TextCodecError&) {
            return number;
        }
        start = end + 1;
    }
    return 0;
}

std::string text_of(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

std::vector<SourceLine> split_source_lines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            continue;
        }
        const std::size_t length =
            text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.push_back(
            {text.substr(start, i - start), text.substr(i, length), lines.size() + 1, start});
        i += length - 1;
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back({text.substr(start), {}, lines.size() + 1, start});
    }
    return lines;
}

std::string usual_line_ending(const std::vector<SourceLine>& lines) {
    return lines.empty() || lines.front().ending.empty() ? "\n" : std::string(lines.front().ending);
}

std::string read_timed_text(const std::filesystem::path& path, const PreReadMetadata& metadata) {
    const std::string bytes = read_text_file(path);
    try {
        return decode_text(bytes, metadata.encoding, path.string());
    } catch (const TextCodecError& error) {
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
        return {begin, begin};
    }
    const auto start = static_cast<std::size_t>(trimmed.data() - whole.data());
    return {start, start + trimmed.size()};
}

LayoutRecorder::LayoutRecorder(std::string_view text, CacheFile& file) : text_(text), file_(file) {}

void LayoutRecorder::add(CacheItemPtr item, TextSpan span, std::string_view own_layout,
                         std::string_view own_text) {
    const std::string_view layout = text_.substr(position_, span.begin - position_);
    if (layout != own_layout) {
        item->set_extra(LAYOUT, std::string(layout));
    }
    const std::string_view raw = text_.substr(span.begin, span.end - span.begin);
    if (raw != own_text) {
        item->set_extra(RAW_TEXT, std::string(raw));
    }
    position_ = span.end;
    file_.add_item(std::move(item));
}

void LayoutRecorder::finish() {
    file_.set_extra(LAYOUT_TAIL, std::string(text_.substr(position_)));
}

namespace {

using AfterItem = std::function<std::string(const CacheItem& item, const CacheFile& file)>;

std::string rebuild(const CacheFile& file, const TimedTextStyle& style, bool source_text,
                    const AfterItem& after_item) {
    std::string out;
    bool first = true;
    for (const auto& item : file.items()) {
        const Json layout = item->get_extra(LAYOUT);
        out += layout.is_string() ? layout.get<std::string>() : style.layout(*item, file, first);
        first = false;
        const std::string source = item->source_text();
        const std::string text = source_text ? source : item->final_text();
        const Json raw = item->get_extra(RAW_TEXT);
        if (raw.is_string() && text == source) {
            out += raw.get<std::string>();
        } else {
            out += style.text(text, file);
        }
        if (after_item) {
            out += after_item(*item, file);
        }
    }
    out += text_of(file.get_extra(LAYOUT_TAIL));
    return out;
}

} // namespace

std::string rebuild_timed_text(const CacheFile& file, const TimedTextStyle& style,
                               const AfterItem& after_item) {
    return rebuild(file, style, false, after_item);
}

std::string rebuild_with_source_text(const CacheFile& file, const TimedTextStyle& style,
                                     const AfterItem& after_item) {
    return rebuild(file, style, true, after_item);
}

std::vector<std::string_view> non_empty_trimmed_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const auto& line : split_source_lines(text)) {
        if (const auto trimmed = trim(line.text); !trimmed.empty()) {
            lines.push_back(trimmed);
        }
    }
    return lines;
}

std::string join_non_empty_lines(std::string_view text, std::string_view separator) {
    std::string out;
    for (const auto line : non_empty_trimmed_lines(text)) {
        if (!out.empty()) {
            out += separator;
        }
        out += line;
    }
    return out;
}

} // namespace lirane
