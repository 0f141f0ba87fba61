/*
 * Carries one chunk from its items to a stored answer and a result map. A derived class prepares
 * the input on the task thread; start then runs the pipeline on a worker, turns the status into a
 * result, stores a passed answer through the virtual store and prints one log table. The helpers
 * at the top only build that table's rows.
 */
#include "ModuleFolders/TaskExecutor/ChunkTask.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/ConsoleTable.h"
#include "Base/StringUtil.h"

#include <fmt/format.h>

#include <charconv>

namespace lirane {

namespace {

// Returns views into the given text, which must outlive them. An empty text gives one empty line,
// and "a\n" gives "a" and "".
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                         : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The texts under the keys "0", "1", ... up to `count`, in that order ("" where a key is
// missing or holds no text), looked up in one pass over the map.
std::vector<std::string_view> texts_by_position(const Json& texts, std::size_t count) {
    // Starts with empty views, so positions that no key fills show as "". The filled ones point
    // into the map, which must stay unchanged while they are used.
    std::vector<std::string_view> positions(count);
    for (const auto& [key, value] : texts.items()) {
        std::size_t index = 0;
        // A key that is no number leaves the index at 0, and "01" parses as 1. Comparing the key
        // with the index written back as text rejects both, so neither can take the place of "0"
        // or "1".
        std::from_chars(key.data(), key.data() + key.size(), index);
        if (value.is_string() && index < count && key == std::to_string(index)) {
            positions[index] = value.get_ref<const std::string&>();
        }
    }
    return positions;
}

// Source and answer of every position, paired line by line with the arrow between them.
std::string pairs_row(const Json& sources, const Json& answers) {
    std::string row;
    // The larger count is used so that surplus sources or answers still show, paired with empty
    // text.
    const auto count = std::max(sources.size(), answers.size());
    const auto source_texts = texts_by_position(sources, count);
    const auto answer_texts = texts_by_position(answers, count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto source_lines = split_lines(source_texts[i]);
        const auto answer_lines = split_lines(answer_texts[i]);
        // Leaves a blank line between positions; the one before the first is trimmed off at the
        // end.
        row += '\n';
        // Runs to the longer side: three source lines against two answer lines give three rows,
        // the last with nothing after the arrow.
        for (std::size_t k = 0; k < std::max(source_lines.size(), answer_lines.size()); ++k) {
            row += k < source_lines.size() ? source_lines[k] : std::string_view();
            row += ' ';
            row += TABLE_ARROW;
            row += ' ';
            row += k < answer_lines.size() ? answer_lines[k] : std::string_view();
            row += '\n';
        }
    }
    return std::string(trim(row));
}

std::string timing_row(const ChunkOutcome& outcome, std::size_t lines) {
    const double seconds = std::chrono::duration<double>(outcome.elapsed).count();
    return fmt::format("任务耗时 {:.2f} 秒，文本行数 {} 行，提示消耗 {} Tokens，补全消耗 {} Tokens",
                       seconds, lines, outcome.result.prompt_tokens,
                       outcome.result.completion_tokens);
}

} // namespace

// A missing key and a value that is not text both give "", so a caller can go through its items by
// position without checking the answer first.
std::string answer_text(const Json& texts, std::size_t position) {
    const auto found = texts.find(std::to_string(position));
    return found != texts.end() && found->is_string() ? found->get<std::string>() : std::string();
}

ChunkTask::ChunkTask(const TaskSettings& settings, const ChunkPipeline& pipeline)
    : settings_(settings), pipeline_(pipeline) {}

void ChunkTask::set_previous_items(std::vector<CacheItemPtr> items) {
    // Replaces the earlier context instead of adding to it. The texts are taken now, so the
    // pipeline reads no items for them.
    input_.previous.clear();
    for (const auto& item : items) {
        input_.previous.push_back(item->source_text());
    }
}

Json ChunkTask::source_texts_by_position() const {
    Json texts = Json::object();
    // Growing the map would copy every key and text added so far.
    texts.get_ref<Json::object_t&>().reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        texts[std::to_string(i)] = items_[i]->source_text();
    }
    return texts;
}

std::vector<std::string> ChunkTask::extra_log_of(const ChunkOutcome& outcome) {
    auto rows = outcome.chunk.prompt.extra_log;
    if (!outcome.result.response_think.empty()) {
        rows.push_back("模型思考内容：\n" + outcome.result.response_think);
    }
    // The raw reply is added only in debug mode; a reply without content shows as empty.
    if (Base::is_debug()) {
        rows.push_back("模型回复内容：\n" + outcome.result.response_content.value_or(""));
    }
    return rows;
}

Json ChunkTask::start() {
    const auto outcome = pipeline_.run(input_);
    switch (outcome.status) {
    case ChunkStatus::GAVE_UP:
        // The empty map tells the executor that nothing was sent, so the unit is left out of the
        // statistics.
        return Json::object();
    case ChunkStatus::REQUEST_FAILED:
        // No usage was reported for a failed request, so the estimate stands in as its prompt
        // tokens.
        return failure_result(static_cast<long long>(outcome.estimated_tokens));
    case ChunkStatus::EMPTY_ANSWER:
        print_log_table(false, "API请求错误，模型回复内容为空，将在下一轮次重试",
                        outcome.chunk.prompt.extra_log, Json::object(), Json::object());
        return failure_result(outcome.prompt_tokens());
    case ChunkStatus::CHECK_FAILED:
        print_log_table(
            false, "译文文本未通过检查，将在下一轮次的翻译中重新翻译 - " + outcome.answer.error,
            extra_log_of(outcome), outcome.chunk.texts, outcome.answer.lines);
        return failure_result(static_cast<long long>(outcome.estimated_tokens));
    case ChunkStatus::PASSED:
        break;
    }
    // The restored texts go into the items, while the table below shows the answer's lines as they
    // were checked.
    store(outcome.answer.restored);
    print_log_table(true, timing_row(outcome, outcome.chunk.texts.size()), extra_log_of(outcome),
                    outcome.chunk.texts, outcome.answer.lines);
    return success_result(outcome.result.prompt_tokens, outcome.result.completion_tokens);
}

void ChunkTask::print_log_table(bool success, const std::string& first_row,
                                const std::vector<std::string>& extra_log, const Json& sources,
                                const Json& answers) const {
    std::vector<std::string> rows = {first_row};
    for (const auto& entry : extra_log) {
        rows.push_back(std::string(trim(entry)));
    }
    // An empty answer passes two empty maps, and its table then has no row of text pairs.
    if (!sources.empty() || !answers.empty()) {
        rows.push_back(pairs_row(sources, answers));
    }
    // One print per table, so the tables of concurrent units never interleave.
    auto& console = Console::instance();
    console.print_plain(render_log_table(rows, success, console_width(), console.colour()));
}

// No rows are credited, so the progress does not advance, but the prompt tokens still count
// towards the total.
Json ChunkTask::failure_result(long long prompt_tokens) const {
    return {{"check_result", false},
            {"row_count", 0},
            {"prompt_tokens", prompt_tokens},
            {"completion_tokens", 0}};
}

// Rows are counted in items, not in lines of text: an item with three lines adds 1.
Json ChunkTask::success_result(long long prompt_tokens, long long completion_tokens) const {
    return {{"check_result", true},
            {"row_count", items_.size()},
            {"prompt_tokens", prompt_tokens},
            {"completion_tokens", completion_tokens}};
}

} // namespace lirane
