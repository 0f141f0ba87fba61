#pragma once

#include "Base/TaskType.h"
#include "ModuleFolders/Cache/CacheProject.h"

#include <string>
#include <vector>

namespace lirane {

// The chunks of a task's round: three lists of equal length.
struct ItemChunks {
    std::vector<std::vector<CacheItemPtr>> chunks;
    std::vector<std::vector<CacheItemPtr>> previous_items; // context lines before each chunk
    std::vector<std::string> storage_paths;                // the file of each chunk
};

enum class ChunkLimit { LINES, TOKENS };

// The items a task of `task_mode` still has to do (untranslated ones for a translation,
// translated ones for a polishing), cut into chunks of at most `limit_count` lines or tokens
// with up to `previous_line_count` earlier selected items of the same file as context. Chunks
// never mix files, are never empty and hold one item alone when it exceeds the limit.
ItemChunks make_item_chunks(const CacheProject& project, ChunkLimit limit_type,
                            std::size_t limit_count, int previous_line_count, TaskType task_mode);

} // namespace lirane
