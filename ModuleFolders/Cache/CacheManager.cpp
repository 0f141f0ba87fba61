#include "ModuleFolders/Cache/CacheManager.h"

#include "Base/Console.h"
#include "Base/ParallelBlocks.h"
#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "Base/TextFile.h"
#include "Base/Tokenizer.h"
#include "ModuleFolders/Cache/CacheReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace lirane {

namespace fs = std::filesystem;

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

CacheManager::CacheManager(std::chrono::milliseconds save_interval)
    : save_interval_(save_interval) {
    subscribe(Event::APP_SHUT_DOWN, [this](Event, const Json&) {
        stop_savers();
        save_unsaved_edits();
    });
}

CacheManager::~CacheManager() {
    stop_savers();
    savers_.clear(); // joins: a saver never outlives the manager it writes for
}

CacheProjectPtr CacheManager::project() const {
    std::lock_guard lock(state_mutex_);
    return project_;
}

void CacheManager::load_from_project(CacheProjectPtr project) {
    std::lock_guard lock(state_mutex_);
    project_ = std::move(project);
    on_disk_current_ = false;
}

void CacheManager::load_from_file(const fs::path& output_folder) {
    std::lock_guard files(file_lock_);
    const auto path = output_folder / CACHE_FOLDER / CACHE_FILE;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return;
    }
    auto project = read_from_file(path);
    std::lock_guard lock(state_mutex_);
    project_ = std::move(project);
    // A project opened from its cache is saved back there.
    save_target_ = output_folder;
    edited_since_save_ = false;
    on_disk_current_ = true;
}

CacheProjectPtr CacheManager::read_from_file(const fs::path& path) {
    // A task on the project counts tokens first thing; the tokenizer loads meanwhile.
    Tokenizer::preload_cl100k_base();
    return read_cache_file(path);
}

void CacheManager::set_save_target(const fs::path& output_folder) {
    std::lock_guard lock(state_mutex_);
    if (save_target_ != output_folder) {
        on_disk_current_ = false;
    }
    save_target_ = output_folder;
}

void CacheManager::require_save_to_file(const fs::path& output_folder) {
    std::lock_guard lock(state_mutex_);
    save_target_ = output_folder;
    save_requested_ = true;
    on_disk_current_ = false;
}

void CacheManager::save_in_background(const fs::path& output_folder) {
    {
        std::lock_guard lock(state_mutex_);
        save_target_ = output_folder;
        save_requested_ = true;
        save_now_ = true;
        on_disk_current_ = false;
    }
    saver_wake_.notify_all();
}

void CacheManager::save_if_requested() {
    {
        std::lock_guard lock(state_mutex_);
        if (!save_requested_ || save_target_.empty()) {
            return;
        }
    }
    try {
        save_to_file();
    } catch (const std::exception& e) {
        error(fmt::format("Could not save the project cache: {}", Console::escape(e.what())));
    }
}

void CacheManager::save_if_changed() {
    // Taken first, so a save the saver thread is writing right now counts only once it is on
    // disk.
    std::lock_guard files(file_lock_);
    {
        std::lock_guard lock(state_mutex_);
        if (on_disk_current_ || !project_) {
            return;
        }
    }
    save_holding_file_lock();
}

void CacheManager::save_to_file() {
    std::lock_guard files(file_lock_);
    save_holding_file_lock();
}

void CacheManager::save_holding_file_lock() {
    CacheProjectPtr project;
    fs::path target;
    {
        std::lock_guard lock(state_mutex_);
        project = project_;
        target = save_target_;
        // This save covers every change requested so far; a saver would only write the same
        // project again (at the end of a task that is a whole second write of a big project).
        save_requested_ = false;
        edited_since_save_ = false;
        // Set before writing: a change made while the file is written clears it again.
        on_disk_current_ = true;
    }
    if (!project) {
        return;
    }
    try {
        if (target.empty()) {
            throw std::runtime_error("no output folder is set for saving the project cache");
        }
        write_cache(*project, target);
    } catch (...) {
        std::lock_guard lock(state_mutex_);
        on_disk_current_ = false; // the next save tries again
        throw;
    }
}

void CacheManager::write_cache(const CacheProject& project, const fs::path& target) const {
    const auto folder = target / CACHE_FOLDER;
    fs::create_directories(folder);
    // Both files go through a temporary file and a rename, so a crash leaves the old or
    // the new file, never a truncated one.
    {
        AtomicFileWriter file(folder / CACHE_FILE);
        // Written while it is serialised, a piece at a time.
        ChunkedOutput output([&file](std::string_view piece) { file.write(piece); },
                             CACHE_WRITE_PIECE_BYTES);
        project.write_json(output);
        file.commit();
    }
    if (const auto stats = project.stats_data()) {
        std::int64_t total_line = 0, line = 0;
        {
            auto scope = stats->atomic_scope();
            total_line = stats->total_line;
            line = stats->line;
        }
        const Json summary = {
            {"total_line", total_line}, {"line", line}, {"project_name", project.project_name()}};
        write_file_atomically(folder / STATISTICS_FILE, dump_json(summary));
    } else {
        warning("The project has no task statistics yet; " + std::string(STATISTICS_FILE) +
                " is not updated");
    }
}

std::size_t CacheManager::get_item_count() const {
    const auto current = project();
    return current ? current->count_items() : 0;
}

std::size_t CacheManager::get_item_count_by_status(TranslationStatus status) const {
    const auto current = project();
    return current ? current->count_items(status) : 0;
}

ItemChunks CacheManager::generate_item_chunks(const std::string& limit_type,
                                              std::size_t limit_count, int previous_line_count,
                                              TaskType task_mode) const {
    ItemChunks result;
    const auto current = project();
    if (!current) {
        return result;
    }
    const bool by_tokens = limit_type == "token";
    std::optional<TranslationStatus> wanted;
    if (task_mode == TaskType::TRANSLATION) {
        wanted = TranslationStatus::UNTRANSLATED;
    } else if (task_mode == TaskType::POLISH) {
        wanted = TranslationStatus::TRANSLATED;
    }
    if (!wanted) {
        return result;
    }

    const auto files = current->files();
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

std::map<std::string, std::vector<std::string>> CacheManager::get_file_hierarchy() const {
    std::map<std::string, std::vector<std::string>> hierarchy;
    std::lock_guard files(file_lock_);
    const auto current = project();
    if (!current) {
        return hierarchy;
    }
    for (const auto& file : current->files()) {
        const fs::path path(file->storage_path());
        const auto directory = path.parent_path().string();
        hierarchy[directory.empty() ? "." : directory].push_back(path.filename().string());
    }
    for (auto& [directory, names] : hierarchy) {
        std::sort(names.begin(), names.end());
    }
    return hierarchy;
}

void CacheManager::update_item_text(const std::string& storage_path, std::int64_t text_index,
                                    const std::string& field_name, const std::string& new_text) {
    std::lock_guard files(file_lock_);
    const auto current = project();
    const auto file = current ? current->get_file(storage_path) : nullptr;
    if (!file) {
        print("Error: 找不到文件 " + storage_path);
        return;
    }
    const auto item = file->get_item(text_index);
    auto scope = item->atomic_scope();
    const bool blank = is_blank(new_text);
    if (field_name == "source_text") {
        if (!blank && new_text != item->source_text()) {
            item->set_source_text(new_text);
        }
    } else if (field_name == "translated_text") {
        item->set_translated_text(new_text);
        if (blank) {
            item->set_translation_status(TranslationStatus::UNTRANSLATED);
            item->set_polished_text("");
        } else {
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
    } else if (field_name == "polished_text") {
        item->set_polished_text(new_text);
        // Clearing the polish returns the item to its translation, or, when the translation
        // was cleared before, to the lines still to translate; marking such an item
        // translated would make every later task skip it.
        if (!blank) {
            item->set_translation_status(TranslationStatus::POLISHED);
        } else {
            item->set_translation_status(is_blank(item->translated_text())
                                             ? TranslationStatus::UNTRANSLATED
                                             : TranslationStatus::TRANSLATED);
        }
    } else {
        throw std::invalid_argument("unknown item field " + field_name);
    }
    std::lock_guard lock(state_mutex_);
    edited_since_save_ = true;
    on_disk_current_ = false;
}

std::vector<SearchResult> CacheManager::search_items(const std::string& query,
                                                     const std::string& scope, bool is_regex,
                                                     bool flagged_only) const {
    std::vector<SearchResult> results;
    std::optional<Regex> pattern;
    if (is_regex && !is_blank(query)) {
        try {
            pattern.emplace(query);
        } catch (const RegexError& e) {
            error(std::string("无效的正则表达式: ") + Console::escape(e.what()));
            return results;
        }
    }
    auto matches = [&](const std::string& text) {
        if (text.empty()) {
            return false;
        }
        return pattern ? pattern->search(text) : text.find(query) != std::string::npos;
    };
    auto is_flagged = [&](const CacheItem& item) {
        const bool translation = item.get_extra("language_mismatch_translation", false) == true;
        const bool polish = item.get_extra("language_mismatch_polish", false) == true;
        if (scope == "translated_text") {
            return translation;
        }
        if (scope == "polished_text") {
            return polish;
        }
        return scope == "all" && (translation || polish);
    };

    std::lock_guard files(file_lock_);
    const auto current = project();
    if (!current) {
        return results;
    }
    const bool blank_query = is_blank(query);
    for (const auto& file : current->files()) {
        const auto storage_path = file->storage_path();
        const auto items = file->items();
        for (std::size_t row = 0; row < items.size(); ++row) {
            const auto& item = items[row];
            if (flagged_only && !is_flagged(*item)) {
                continue;
            }
            bool found = false;
            if (blank_query) {
                found = flagged_only;
            } else if (scope == "all") {
                found = matches(item->source_text()) || matches(item->translated_text()) ||
                        matches(item->polished_text());
            } else if (scope == "source_text") {
                found = matches(item->source_text());
            } else if (scope == "translated_text") {
                found = matches(item->translated_text());
            } else if (scope == "polished_text") {
                found = matches(item->polished_text());
            }
            if (found) {
                results.push_back({storage_path, row + 1, item});
            }
        }
    }
    return results;
}

Json CacheManager::get_all_source_items() const {
    Json list = Json::array();
    std::lock_guard files(file_lock_);
    const auto current = project();
    if (!current) {
        return list;
    }
    current->items_iter([&](const CacheFilePtr& file, const CacheItemPtr& item) {
        auto text = item->source_text();
        if (!is_blank(text)) {
            list.push_back({{"source_text", std::move(text)}, {"file_path", file->storage_path()}});
        }
    });
    return list;
}

void CacheManager::begin_task(bool continuing, const fs::path& output_folder) {
    if (continuing && project()) {
        std::error_code ec;
        if (fs::is_directory(output_folder, ec)) {
            // The task continues from what is on disk, so the cache and the project agree.
            set_save_target(output_folder);
            save_to_file();
            load_from_file(output_folder);
        }
    }
    std::vector<std::jthread> stopped;
    {
        std::lock_guard lock(state_mutex_);
        if (stop_requested_) {
            stopped.swap(savers_);
        }
    }
    stopped.clear(); // joined outside the lock, which a stopping saver still takes
    std::lock_guard lock(state_mutex_);
    stop_requested_ = false;
    // One saver serves every task until the manager is told to stop.
    if (savers_.empty()) {
        savers_.emplace_back([this] { saver_loop(); });
    }
}

// Edits made in the window while no task runs would otherwise be lost when it closes. Only a
// project whose cache folder is known is written: guessing a folder could overwrite the cache
// of another project.
void CacheManager::save_unsaved_edits() {
    fs::path target;
    {
        std::lock_guard lock(state_mutex_);
        if (!edited_since_save_ || !project_) {
            return;
        }
        target = save_target_;
    }
    if (target.empty()) {
        warning("The edits of this project are not saved: it has no output folder yet. Start "
                "or continue a task to give it one.");
        return;
    }
    try {
        save_to_file();
    } catch (const std::exception& e) {
        error("Could not save the edited project cache: " + std::string(e.what()));
    }
}

void CacheManager::stop_savers() {
    {
        std::lock_guard lock(state_mutex_);
        stop_requested_ = true;
    }
    saver_wake_.notify_all();
}

void CacheManager::saver_loop() {
    std::unique_lock lock(state_mutex_);
    while (true) {
        // A stop wakes the saver early, so closing the window never waits a whole interval.
        saver_wake_.wait_for(lock, save_interval_, [this] { return stop_requested_ || save_now_; });
        const bool stopping = stop_requested_;
        save_now_ = false;
        if (save_requested_) {
            save_requested_ = false;
            lock.unlock();
            try {
                save_to_file();
            } catch (const std::exception& e) {
                error(
                    fmt::format("Could not save the project cache: {}", Console::escape(e.what())));
            }
            lock.lock();
        }
        if (stopping) {
            return;
        }
    }
}

} // namespace lirane
