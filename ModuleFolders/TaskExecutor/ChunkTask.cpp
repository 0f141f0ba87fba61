#include "ModuleFolders/TaskExecutor/ChunkTask.h"

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/ConsoleTable.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/Cache/TokenCountMemo.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include <fmt/format.h>

#include <charconv>
#include <thread>

namespace lirane {

namespace {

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
    std::vector<std::string_view> positions(count);
    for (const auto& [key, value] : texts.items()) {
        std::size_t index = 0;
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
    const auto count = std::max(sources.size(), answers.size());
    const auto source_texts = texts_by_position(sources, count);
    const auto answer_texts = texts_by_position(answers, count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto source_lines = split_lines(source_texts[i]);
        const auto answer_lines = split_lines(answer_texts[i]);
        row += '\n';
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

} // namespace

ChunkTask::ChunkTask(TaskConfig& config, PluginManager& plugin_manager,
                     RequestLimiter& request_limiter, std::chrono::milliseconds limiter_retry)
    : config_(config), plugin_manager_(plugin_manager), request_limiter_(request_limiter),
      limiter_retry_(limiter_retry) {}

Json ChunkTask::source_texts_by_position() const {
    Json texts = Json::object();
    // Growing the map would copy every key and text added so far.
    texts.get_ref<Json::object_t&>().reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        texts[std::to_string(i)] = items_[i]->source_text();
    }
    return texts;
}

std::vector<std::string> ChunkTask::previous_source_texts() const {
    std::vector<std::string> texts;
    for (const auto& item : previous_items_) {
        texts.push_back(item->source_text());
    }
    return texts;
}

void ChunkTask::set_prompt(PromptParts prompt) {
    messages_ = std::move(prompt.messages);
    system_prompt_ = std::move(prompt.system);
    extra_log_ = std::move(prompt.extra_log);
    // Every unit of a round usually has the same system prompt (only the glossary, exclusion
    // and character blocks a chunk's texts select make it differ), so its count is looked up
    // rather than encoded again for each unit.
    request_tokens_consume_ =
        RequestLimiter::num_tokens_from_messages(messages_) + memoised_token_count(system_prompt_);
}

bool ChunkTask::wait_for_admission() {
    start_time_ = std::chrono::steady_clock::now();
    const auto timeout =
        std::chrono::seconds(config_.value(config_key::REQUEST_TIMEOUT).get<long long>());
    while (true) {
        if (stop_requested()) {
            return false;
        }
        if (std::chrono::steady_clock::now() - start_time_ >= timeout) {
            return false;
        }
        if (request_limiter_.check_limiter(static_cast<double>(request_tokens_consume_))) {
            return true;
        }
        std::this_thread::sleep_for(limiter_retry_);
    }
}

RequestResult ChunkTask::send(const std::string& kind) const {
    return LLMRequester().sent_request(messages_, system_prompt_,
                                       config_.get_platform_configuration(kind));
}

void ChunkTask::log_answer_details(const RequestResult& result) {
    if (!result.response_think.empty()) {
        extra_log_.push_back("模型思考内容：\n" + result.response_think);
    }
    if (is_debug()) {
        extra_log_.push_back("模型回复内容：\n" + result.response_content.value_or(""));
    }
}

std::string ChunkTask::timing_row(std::size_t lines, long long prompt_tokens,
                                  long long completion_tokens) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time_).count();
    return fmt::format("任务耗时 {:.2f} 秒，文本行数 {} 行，提示消耗 {} Tokens，补全消耗 {} Tokens",
                       seconds, lines, prompt_tokens, completion_tokens);
}

void ChunkTask::print_log_table(bool success, const std::string& first_row, const Json& sources,
                                const Json& answers) const {
    std::vector<std::string> rows = {first_row};
    for (const auto& entry : extra_log_) {
        rows.push_back(std::string(trim(entry)));
    }
    if (!sources.empty() || !answers.empty()) {
        rows.push_back(pairs_row(sources, answers));
    }
    // One print per table, so the tables of concurrent units never interleave.
    auto& console = Console::instance();
    console.print_plain(render_log_table(rows, success, console_width(), console.colour()));
}

Json ChunkTask::failure_result(long long prompt_tokens) const {
    return {{"check_result", false},
            {"row_count", 0},
            {"prompt_tokens", prompt_tokens},
            {"completion_tokens", 0}};
}

Json ChunkTask::success_result(long long prompt_tokens, long long completion_tokens) const {
    return {{"check_result", true},
            {"row_count", items_.size()},
            {"prompt_tokens", prompt_tokens},
            {"completion_tokens", completion_tokens}};
}

Json ChunkTask::empty_answer_result(const RequestResult& result) const {
    const long long prompt_tokens = result.prompt_tokens > 0
                                        ? result.prompt_tokens
                                        : static_cast<long long>(request_tokens_consume_);
    print_log_table(false, "API请求错误，模型回复内容为空，将在下一轮次重试", Json::object(),
                    Json::object());
    return failure_result(prompt_tokens);
}

} // namespace lirane
