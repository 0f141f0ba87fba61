/*
 * Works through the rows of a table payload batch by batch and reports the texts that come back.
 * run guards the whole job and resets the work status, run_batches validates the rows and sets up
 * one pipeline for all batches, and run_batch sends one batch and turns its answer into an update.
 * An error before the batch loop ends the job, while an error inside a batch costs only that
 * batch. The source language and file path are set before the loop because run_batch reads them
 * from members.
 */
#include "ModuleFolders/SimpleExecutor/TableJob.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/JsonFields.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/ChunkPipeline/TaskRecipe.h"
#include "ModuleFolders/SimpleExecutor/ConsoleFrame.h"
#include "ModuleFolders/SimpleExecutor/JobChannel.h"
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <filesystem>
#include <fmt/format.h>

namespace lirane {

namespace {

// The position is counted from 0 but named from 1 in error messages: position 2 is reported as row
// 3.
std::string text_of(const Json& row, const char* field, std::size_t position) {
    return optional_string(row, field, fmt::format("row {}, field", position + 1));
}

// The index ends up as a key of the updated_items map, so an integer such as 12 becomes "12". A
// missing or empty index throws, since the result could not be matched to its row.
std::string index_of(const Json& row, std::size_t position) {
    const auto found = row.find("text_index");
    if (found != row.end() && found->is_number_integer()) {
        return std::to_string(found->get<long long>());
    }
    if (found != row.end() && found->is_string() && !found->get_ref<const std::string&>().empty()) {
        return found->get<std::string>();
    }
    throw std::invalid_argument(fmt::format("row {} has no text_index", position + 1));
}

// The file's detected languages, [code, count, confidence] triples; entries of another shape
// are left out with a warning, since the configured source language still serves.
std::vector<LanguageStat> language_stats_of(const Json& payload) {
    std::vector<LanguageStat> stats;
    const auto found = payload.find("language_stats");
    if (found == payload.end() || found->is_null()) {
        return stats;
    }
    // Something other than a list is read as an empty one, so it reaches the same single warning
    // as a bad entry.
    bool malformed = !found->is_array();
    for (const auto& entry : found->is_array() ? *found : Json::array()) {
        if (entry.is_array() && entry.size() == 3 && entry[0].is_string() && entry[1].is_number() &&
            entry[2].is_number()) {
            stats.push_back({entry[0].get<std::string>(), entry[1].get<std::int64_t>(),
                             entry[2].get<double>()});
        } else {
            malformed = true;
        }
    }
    if (malformed) {
        Base::warning("The file's language statistics are not [code, count, confidence] "
                      "triples; the unreadable ones are ignored");
    }
    return stats;
}

// Joins the lines into a single print. A last empty string adds a trailing newline, which
// run_batch uses to set batches apart; an empty string at the start adds nothing.
void print_lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    Base::print(text);
}

} // namespace

TableJob::TableJob(TaskType mode, Json settings, UpdateSink update)
    : mode_(mode), settings_(std::move(settings)), update_(std::move(update)) {}

// Missing or null rows mean an empty job, not an error. One malformed row throws and fails the
// whole job, which happens before any request is sent.
std::vector<TableJob::Row> TableJob::rows_of(const Json& payload) const {
    const auto found = payload.find(translating() ? "items_to_translate" : "items_to_polish");
    if (found == payload.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw std::invalid_argument("the rows to work on are not a list");
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const auto& row = (*found)[i];
        if (!row.is_object()) {
            throw std::invalid_argument(fmt::format("row {} is not a map", i + 1));
        }
        rows.push_back({index_of(row, i), text_of(row, "source_text", i),
                        translating() ? std::string() : text_of(row, "translation_text", i)});
    }
    return rows;
}

// Errors are caught and logged here so that control always reaches the status reset below, also
// after a stop or a bad payload.
void TableJob::run(const Json& payload, std::stop_token stop) {
    try {
        if (!payload.is_object()) {
            throw std::invalid_argument("the job's payload is not a map");
        }
        run_batches(payload, stop);
    } catch (const std::exception& e) {
        Base::error(fmt::format("{}失败: {}", translating() ? "表格翻译任务" : "表格润色任务",
                                Console::escape(e.what())));
    }
    // The file table set TABLE_TASK before it started the job.
    Base::work_status.store(Status::IDLE);
}

void TableJob::run_batches(const Json& payload, std::stop_token stop) {
    const auto found_path = payload.find("file_path");
    file_path_ = found_path != payload.end() && found_path->is_string()
                     ? found_path->get<std::string>()
                     : std::string();
    const auto rows = rows_of(payload);

    const auto settings = TaskSettings::for_job(settings_, mode_);
    if (translating()) {
        source_lang_ = TranslatorUtil::get_source_language_for_file(
            settings.source_language, settings.target_language, language_stats_of(payload));
    }
    // A row is treated as a task would treat it: the same recipe, limiter and checks.
    const auto recipe = make_task_recipe(settings);
    // The recipe and the channel are declared before the pipeline that is built on them, so they
    // are destroyed after it.
    JobChannel channel(settings, stop);
    const ChunkPipeline pipeline(*recipe, channel.channel());

    // Rounds up: 45 rows give (45 + 19) / 20 = 3 batches. With no rows the result is 0, the loop
    // is skipped and the completion message still appears.
    const auto batches = (rows.size() + MAX_LINES - 1) / MAX_LINES;
    Base::info(fmt::format(" 开始处理表格{}任务: {}", translating() ? "翻译" : "润色",
                           Console::escape(std::filesystem::path(file_path_).filename().string())));
    Base::info(fmt::format("    总计 {} 行文本, 将分为 {} 个批次处理。", rows.size(), batches));
    for (std::size_t b = 0; b < batches; ++b) {
        // A stop leaves by a plain return, so it logs neither an error nor the completion message.
        if (stop.stop_requested()) {
            return;
        }
        // The end is capped at the number of rows: with 45 rows the third batch covers 40 up to,
        // but not including, 45.
        const auto first = rows.begin() + static_cast<std::ptrdiff_t>(b * MAX_LINES);
        const auto last =
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), (b + 1) * MAX_LINES));
        try {
            run_batch(pipeline, {first, last}, b + 1, batches);
        } catch (const std::exception& e) {
            // Whatever broke belongs to this batch alone; the next one may still work.
            print_lines({"├─ 处理时发生错误: " + std::string(e.what()), "└─ ❌ 跳过此批次。"});
        }
    }
    Base::info(translating() ? " 🐳 表格翻译任务已经全部完成" : " 🐳 表格润色任务已经全部完成");
}

void TableJob::run_batch(const ChunkPipeline& pipeline, const std::vector<Row>& rows,
                         std::size_t number, std::size_t batches) {
    ChunkInput input;
    input.source_language = source_lang_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Texts are keyed by their position in the batch, not by text_index; the loop over the
        // restored texts uses the same keys to find the row again. The first row of each batch is
        // therefore "0".
        input.sources[std::to_string(i)] = rows[i].source_text;
        if (!translating()) {
            input.translations[std::to_string(i)] = rows[i].translation_text;
        }
    }
    print_lines({ConsoleFrame::header(fmt::format(" 批次 {}/{} ", number, batches)),
                 fmt::format("├─ 正在发送请求 (共 {} 行)...", rows.size())});

    const auto outcome = pipeline.run(input);
    switch (outcome.status) {
    case ChunkStatus::GAVE_UP:
        print_lines({"├─ 请求未发出：任务已停止或等待超时。", "└─ ❌ 跳过此批次。"});
        return;
    case ChunkStatus::REQUEST_FAILED:
        print_lines({"├─ 请求失败，网络或API密钥错误。", "└─ ❌ 跳过此批次。"});
        return;
    case ChunkStatus::EMPTY_ANSWER:
        print_lines({"├─ 模型回复内容为空。", "└─ ❌ 跳过此批次。"});
        return;
    // Both of these have an answer worth logging, so they leave the switch; a failed check is
    // dealt with after the answer is shown.
    case ChunkStatus::CHECK_FAILED:
    case ChunkStatus::PASSED:
        break;
    }
    const auto text = std::string(trim(outcome.result.response_content.value_or("")));
    std::string shown = "├─ 收到回复，内容如下:";
    // Puts the frame's bar before each line of the answer. The last piece has no newline after it
    // and ends the loop, so an empty text still gives one bare bar.
    for (std::size_t start = 0;;) {
        const auto end = text.find('\n', start);
        shown += "\n│  " + text.substr(start, end == std::string::npos ? end : end - start);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    print_lines({shown, ConsoleFrame::rule(), "├─ 正在解析和校验回复..."});
    if (outcome.status == ChunkStatus::CHECK_FAILED) {
        print_lines({"├─ 内容校验失败: " + outcome.answer.error, "└─ ❌ 跳过此批次。"});
        return;
    }
    const auto& texts = outcome.answer.restored;
    Json updated = Json::object();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto key = std::to_string(i);
        // A row without a restored string is left out of the update rather than sent as empty. If
        // two rows share a text_index, the later text replaces the earlier one and the count below
        // is smaller than the batch.
        if (texts.contains(key) && texts[key].is_string()) {
            updated[rows[i].text_index] = texts[key];
        }
    }
    print_lines({fmt::format("├─ 成功解析 {} 条结果。", updated.size())});
    // The count was printed first because updated is moved away here. The update goes out even
    // when no text was restored.
    update_({{"file_path", file_path_},
             {"target_column_index", translating() ? 2 : 3},
             {"updated_items", std::move(updated)}});
    print_lines({"└─ ✅ 批次处理完成，已发送UI更新。", ""});
}

} // namespace lirane
