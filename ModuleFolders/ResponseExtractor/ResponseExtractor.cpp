/*
 * Cuts a model's reply into numbered lines and deals them out to the keys of the chunk that was
 * sent. The last textarea block is split at line breaks that precede a number, and a bracketed
 * list of quoted sub-lines is opened up into one item per sub-line. The items are then handed out
 * by position: a key takes as many as its source text has lines. The numbering stays on through
 * all of this, and remove_numbered_prefix takes it off as a separate call.
 */
#include "ModuleFolders/ResponseExtractor/ResponseExtractor.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/Regex.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace lirane {

namespace {

// A sub-line's number such as "2.3.", optionally followed by a quote, a comma and a closing
// quote: group 1 is the number, group 2 the quote.
constexpr std::string_view multiline_number_prefix = R"re((\d+\.\d+\.)(")?[,，\s]?(?(2)"|)?)re";
constexpr std::string_view multiline_quote_suffix =
    R"((?:\n["“”][,，]|["“”]\n[,，]|["“”]?[,，]?)$)";

const Regex& multiline_start_reg() {
    static const Regex regex(R"(^\s*["“”]\s*)" + std::string(multiline_number_prefix));
    return regex;
}

// A match starts at the quote that opens a sub-line. No other quote may stand before the number,
// so in "1.1.,foo", "1.2.,bar" the quote closing foo is passed over and the one before 1.2. is
// taken.
const Regex& boundary_pattern_reg() {
    static const Regex regex(R"(["“”][^"“”]*?)" + std::string(multiline_number_prefix));
    return regex;
}

// The dot does not cross line breaks here, so a sub-line whose text is itself broken over lines
// gives no match.
const Regex& extract_num_text_reg() {
    static const Regex regex(R"(["“”][^"“”]*?)" + std::string(multiline_number_prefix) + "(.*?)" +
                             std::string(multiline_quote_suffix));
    return regex;
}

const Regex& numbered_start() {
    static const Regex regex(R"(^\d+\.)");
    return regex;
}

// The search resumes at the cut, so repeats that follow one another all go: removing 1.1. from
// 1.1.1.1.x leaves x. An empty part would be found at the same position forever, hence the early
// return.
std::string remove_all(std::string text, const std::string& part) {
    if (part.empty()) {
        return text;
    }
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

std::string join_lines(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) {
            text += '\n';
        }
        text += lines[i];
    }
    return text;
}

} // namespace

Json ResponseExtractor::text_extraction(const Json& source_text_dict,
                                        const std::string& response_content) {
    try {
        const auto items = label_text_extraction(source_text_dict, response_content);
        return items ? generate_text_by_newlines(source_text_dict, *items) : Json::object();
    } catch (const std::exception& failure) {
        Console::instance().log(
            "[bold yellow]Warning:[/] 回复内容无法正常提取，请反馈\n错误信息: " +
            Console::escape(failure.what()));
        return Json::object();
    }
}

std::optional<std::vector<std::string>>
ResponseExtractor::label_text_extraction(const Json& source_text_dict,
                                         const std::string& response_content) {
    static const Regex textarea("<textarea.*?>(.*?)</textarea>", Regex::DOTALL);
    const auto blocks = textarea.find_all(response_content);
    if (blocks.empty()) {
        return std::nullopt;
    }
    // A model that corrects itself writes a second block; the last one is its answer.
    std::vector<std::string> items = extract_text_to_dict(std::string(*blocks.back().group(1)));
    if (source_text_dict.size() == 1) {
        return items;
    }
    // With several keys, whatever precedes the first numbered item is dropped as preamble; if
    // nothing is numbered, the list ends up empty. A single-key chunk has returned above with its
    // items as they are, numbered or not.
    const auto first_numbered =
        std::find_if(items.begin(), items.end(),
                     [](const std::string& item) { return numbered_start().search(item); });
    items.erase(items.begin(), first_numbered);
    return items;
}

std::vector<std::string> ResponseExtractor::extract_text_to_dict(const std::string& block) {
    // The lookahead leaves the number with the piece it opens. Quoted sub-lines start with a
    // quote, not a digit, so a list such as 1.["1.1.,foo", "1.2.,bar"] stays in one piece for
    // list_block even when spread over lines.
    static const Regex item_start(R"(\n(?=\d+\.))");
    static const Regex list_block(R"(^\d+\.\s*\[(.*)]$)", Regex::DOTALL);
    const std::string text = strip_text(block);
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const RegexMatch& cut : item_start.find_all(text)) {
        pieces.push_back(text.substr(from, cut.start() - from));
        from = cut.end();
    }
    pieces.push_back(text.substr(from));

    std::vector<std::string> items;
    for (const std::string& raw : pieces) {
        const std::string piece = strip_text(raw);
        if (piece.empty()) {
            continue;
        }
        if (const auto list = list_block.find(piece)) {
            const std::string content = strip_text(*list->group(1));
            // Brackets alone do not make a list: 3.[Sigh] has no quoted sub-number, so it is kept
            // whole as ordinary text.
            if (!content.empty() && multiline_start_reg().search(content)) {
                for (std::string& line : extract_multiline_content(content)) {
                    items.push_back(std::move(line));
                }
                continue;
            }
        }
        items.push_back(piece);
    }
    return items;
}

std::vector<std::string> ResponseExtractor::extract_multiline_content(const std::string& content) {
    std::vector<std::size_t> starts;
    for (const RegexMatch& boundary : boundary_pattern_reg().find_all(content)) {
        starts.push_back(boundary.start());
    }
    std::vector<std::string> items;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : content.size();
        const std::string segment = strip_text(content.substr(starts[i], end - starts[i]));
        const auto line = extract_num_text_reg().find(segment);
        if (!line) {
            if (!segment.empty()) {
                static const Regex first_fifty(R"(^.{0,50})", Regex::DOTALL);
                const std::string_view shown = first_fifty.find(segment)->str();
                Base::warning("多行文本 未找到匹配段落：" + Console::escape(shown) +
                              (shown.size() < segment.size() ? "..." : ""));
            }
            continue;
        }
        const std::string number(*line->group(1));
        // Some models repeat the sub-number inside the line; it is not part of the text.
        std::string text = remove_all(std::string(line->group(3).value_or("")), number);
        // The form without the dot goes second; taken first, it would leave a stray dot behind
        // from each full number.
        text = remove_all(std::move(text), number.substr(0, number.size() - 1));
        items.push_back(number + "," + text);
    }
    return items;
}

std::vector<std::size_t>
ResponseExtractor::count_newlines_in_dict_values(const Json& source_text_dict) {
    std::vector<std::size_t> counts;
    for (const auto& [key, value] : source_text_dict.items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        counts.push_back(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
    return counts;
}

// Assignment goes by count alone; the numbers inside the items are not read. With items a, b, c, d
// and source texts of two lines and one line, key 0 gets a and b joined, key 1 gets c, and d goes
// under key 2.
Json ResponseExtractor::generate_text_by_newlines(const Json& source_text_dict,
                                                  const std::vector<std::string>& items) {
    const std::vector<std::size_t> newlines = count_newlines_in_dict_values(source_text_dict);
    Json result = Json::object();
    std::size_t next = 0;
    std::size_t index = 0;
    long long highest_key = -1;
    for (const auto& [key, value] : source_text_dict.items()) {
        // Once the items run out, take is 0 and the remaining keys get empty strings rather than
        // going missing.
        const std::size_t take = std::min(newlines[index++] + 1, items.size() - next);
        result[key] = join_lines(items, next, next + take);
        next += take;
        // Keys must be numeric: stoll throws on others, which text_extraction turns into an empty
        // map.
        highest_key = std::max(highest_key, std::stoll(key));
    }
    if (next < items.size()) {
        result[std::to_string(highest_key + 1)] = join_lines(items, next, items.size());
    }
    return result;
}

Json ResponseExtractor::remove_numbered_prefix(const Json& translation_text_dict) {
    // Opening brackets and blanks before the number go with it, as does a comma after it:
    // 「1.2.,bar becomes bar.
    static const Regex numbering(R"(^\s*[「『【（\(……□\s]*\d+(\.\d+)*\.[,，、]?\s*)");
    static const Regex plain_number(R"(^\s*\d+\.\s*)");
    static const Regex list_close(R"(\s*"?\n]$)");
    Json result = translation_text_dict;
    for (auto& [key, value] : result.items()) {
        if (!value.is_string()) {
            continue;
        }
        std::vector<std::string> lines = split_lines(value.get<std::string>());
        for (std::string& line : lines) {
            line = numbering.replace(line, "", 1);
            // Up to two further plain numbers are peeled off, for lines numbered more than once:
            // 1.1. 2. bar loses 1.1. above and 2. here.
            for (int more = 0; more < 2; ++more) {
                std::string stripped = plain_number.replace(line, "", 1);
                if (stripped == line) {
                    break;
                }
                line = std::move(stripped);
            }
        }
        // list_close spans a line break, so it can only match after the lines are joined again.
        std::string joined = join_lines(lines, 0, lines.size());
        // The closing pattern ends in a line break and a bracket: most answers hold neither.
        value = joined.find("\n]") == std::string::npos ? std::move(joined)
                                                        : list_close.replace(joined, "");
    }
    return result;
}

} // namespace lirane
