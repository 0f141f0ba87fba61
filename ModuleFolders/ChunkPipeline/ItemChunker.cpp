#include "ModuleFolders/ChunkPipeline/ItemChunker.h"

#include "Base/ParallelBlocks.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace lirane {

namespace {

// Below this many items for each thread, more threads cost more than they save.
constexpr std::size_t PARALLEL_COUNTING = 4096;

// A file's items and, for each, whether a task takes it and its token count.
struct FileSelection {
    std::vector<CacheItemPtr> items;
    std::vector<char> taken;
    std::vector<std::size_t> tokens;
};

// Reads every item's status, and counts the tokens of those a task takes, on every core: with
// a pass over a hundred thousand items scattered in memory, and the first chunking of a
// project counting every one, this is most of a chunking's time. Items keep their counts, so
// the next chunking only reads them.
void select_on_all_cores(std::vector<FileSelection>& files, TranslationStatus wanted,
                         bool by_tokens) {
    constexpr std::size_t BATCH = 256;
    std::vector<std::pair<std::size_t, std::size_t>> batches; // file, first item
    for (std::size_t f = 0; f < files.size(); ++f) {
        auto& file = files[f];
        file.taken.assign(file.items.size(), 0);
        file.tokens.assign(file.items.size(), 0);
        for (std::size_t begin = 0; begin < file.items.size(); begin += BATCH) {
            batches.emplace_back(f, begin);
        }
    }
    // Batches rather than items are shared out, so that files of every size mix.
    for_each_block(batches.size(), PARALLEL_COUNTING / BATCH,
                   [&](std::size_t first, std::size_t last) {
                       for (auto b = first; b < last; ++b) {
                           auto& file = files[batches[b].first];
                           const auto end = std::min(file.items.size(), batches[b].second + BATCH);
                           for (auto i = batches[b].second; i < end; ++i) {
                               const auto& item = file.items[i];
                               if (item->translation_status() == wanted) {
                                   file.taken[i] = 1;
                                   file.tokens[i] = by_tokens ? item->token_count() : 1;
                               }
                           }
                       }
                   });
}

} // namespace

ItemChunks make_item_chunks(const CacheProject& project, ChunkLimit limit_type,
                            std::size_t limit_count, int previous_line_count, TaskType task_mode) {
    ItemChunks result;
    const bool by_tokens = limit_type == ChunkLimit::TOKENS;
    std::optional<TranslationStatus> wanted;
    if (task_mode == TaskType::TRANSLATION) {
        wanted = TranslationStatus::UNTRANSLATED;
    } else if (task_mode == TaskType::POLISH) {
        wanted = TranslationStatus::TRANSLATED;
    }
    if (!wanted) {
        return result;
    }

    const auto files = project.files();
    std::vector<FileSelection> selections(files.size());
    // Copying an item's pointer visits the item's shared count, a miss in the processor's
    // caches for most of a large project's items: files are copied on every core too.
    std::size_t item_count = 0;
    for (const auto& file : files) {
        item_count += file->item_count();
    }
    // As many files for each thread as hold PARALLEL_COUNTING items on average.
    const std::size_t files_per_thread = std::max<std::size_t>(
        1, files.size() * PARALLEL_COUNTING / std::max<std::size_t>(1, item_count));
    for_each_block(files.size(), files_per_thread, [&](std::size_t first, std::size_t last) {
        for (auto f = first; f < last; ++f) {
            selections[f].items = files[f]->items();
        }
    });
    select_on_all_cores(selections, *wanted, by_tokens);
    for (std::size_t f = 0; f < files.size(); ++f) {
        auto& selection = selections[f];
        std::vector<CacheItemPtr> selected;
        std::vector<std::size_t> starts; // where each chunk begins in `selected`
        std::size_t chunk_length = 0;
        for (std::size_t i = 0; i < selection.items.size(); ++i) {
            if (!selection.taken[i]) {
                continue;
            }
            const std::size_t length = selection.tokens[i];
            if (starts.empty() ||
                (selected.size() > starts.back() && chunk_length + length > limit_count)) {
                starts.push_back(selected.size());
                chunk_length = 0;
            }
            chunk_length += length;
            selected.push_back(std::move(selection.items[i]));
        }
        // The chunks are filled from the last: each takes copies of the context lines before
        // it, which still sit in `selected`, and then moves its own items out, so an item's
        // shared count is not raised and lowered again on its way into a chunk.
        const std::size_t first = result.chunks.size();
        result.chunks.resize(first + starts.size());
        result.previous_items.resize(first + starts.size());
        result.storage_paths.resize(first + starts.size(), files[f]->storage_path());
        for (std::size_t k = starts.size(); k-- > 0;) {
            const std::size_t begin = starts[k];
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : selected.size();
            const std::size_t context =
                previous_line_count > 0 ? std::min<std::size_t>(previous_line_count, begin) : 0;
            result.previous_items[first + k].assign(selected.begin() + (begin - context),
                                                    selected.begin() + begin);
            result.chunks[first + k].assign(std::make_move_iterator(selected.begin() + begin),
                                            std::make_move_iterator(selected.begin() + end));
        }
    }
    return result;
}

} // namespace lirane
