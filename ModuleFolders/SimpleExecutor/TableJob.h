#pragma once

#include "Base/Json.h"
#include "Base/TaskType.h"
#include "ModuleFolders/ChunkPipeline/ChunkPipeline.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <functional>
#include <stop_token>
#include <string>

namespace lirane {

// Translates or polishes rows the user picked in a file table, in batches of 20, through the
// same chunk pipeline as a task (text processing, prompt style, limiter, checks), and hands
// each batch's results to `update` as a TABLE_UPDATE payload ({"file_path",
// "target_column_index": 2 for translations or 3 for polished texts, "updated_items": map
// from text index to text}). A batch whose request or answer fails is skipped; the others go
// on. When the job ends, however it ends, the work status is back to IDLE.
class TableJob {
public:
    static constexpr std::size_t MAX_LINES = 20;

    using UpdateSink = std::function<void(Json)>;

    // `settings`: the settings snapshot the job works with.
    TableJob(TaskType mode, Json settings, UpdateSink update);

    // `payload`: TABLE_TRANSLATE_START ({"file_path", "items_to_translate": [{"text_index",
    // "source_text"}], "language_stats"}) or TABLE_POLISH_START ({"file_path",
    // "items_to_polish": [{"text_index", "source_text", "translation_text"}]}). Never throws.
    // A stop request ends the job before the next batch.
    void run(const Json& payload, std::stop_token stop = {});

private:
    struct Row {
        std::string text_index;
        std::string source_text;
        std::string translation_text;
    };

    bool translating() const { return mode_ == TaskType::TRANSLATION; }
    std::vector<Row> rows_of(const Json& payload) const;
    void run_batches(const Json& payload, std::stop_token stop);
    void run_batch(const ChunkPipeline& pipeline, const std::vector<Row>& rows, std::size_t number,
                   std::size_t batches);

    TaskType mode_;
    Json settings_;
    UpdateSink update_;
    std::string source_lang_;
    std::string file_path_;
};

} // namespace lirane
