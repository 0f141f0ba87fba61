#include "ModuleFolders/Cache/CacheManager.h"

#include "Base/Console.h"
#include "Base/StringUtil.h"
#include "Base/TextFile.h"
#include "Base/Tokenizer.h"
#include "ModuleFolders/Cache/CacheReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace lirane {

namespace fs = std::filesystem;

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
