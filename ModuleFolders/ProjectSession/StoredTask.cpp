/*
 * Reads the statistics file of an output folder and reduces it to whether a task was recorded and
 * whether it is unfinished. A missing file ends the call quietly, while empty, unreadable or
 * malformed content is tried again after a pause, up to a fixed number of attempts. Only the last
 * failed attempt gives up with no result.
 */
#include "ModuleFolders/ProjectSession/StoredTask.h"

#include <fmt/format.h>
#include <thread>

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheManager.h"

namespace lirane {

namespace fs = std::filesystem;

namespace {
constexpr int ATTEMPTS = 3;
} // namespace

std::optional<StoredTask> read_stored_task(const fs::path& output_folder,
                                           std::chrono::milliseconds retry_delay) {
    const fs::path folder = output_folder / CacheManager::CACHE_FOLDER;
    const fs::path file = folder / CacheManager::STATISTICS_FILE;
    std::error_code ec;
    if (!fs::is_directory(folder, ec) || !fs::exists(file, ec))
        return std::nullopt;

    auto delay = retry_delay;
    for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
        const bool last = attempt == ATTEMPTS;
        try {
            // This overload throws, so a file that vanishes after the check above is handled as a
            // failed attempt.
            const auto size = fs::file_size(file);
            const std::string text = size == 0 ? std::string() : read_text_file(file);
            if (size == 0 || is_blank(text)) {
                if (last) {
                    Base::warning(size == 0 ? "ProjectStatistics.json文件为空，跳过继续检查"
                                            : "ProjectStatistics.json内容为空");
                    return std::nullopt;
                }
                // The pause is not lengthened here, unlike after an error.
                std::this_thread::sleep_for(delay);
                continue;
            }
            const Json stats = parse_json(text, file.string());
            StoredTask task;
            // A missing count reads as 0, which means no recorded task.
            const auto total_line = stats.value("total_line", 0LL);
            task.exists = total_line != 0;
            task.unfinished = task.exists && stats.value("line", 0LL) < total_line;
            task.project_name = stats.value("project_name", std::string());
            return task;
        } catch (const std::exception& failure) {
            // Read and parse errors, and a file whose fields have the wrong types.
            if (last) {
                Base::error(Console::escape(
                    fmt::format("读取ProjectStatistics.json最终失败: {}", failure.what())));
                return std::nullopt;
            }
            Base::warning(
                Console::escape(fmt::format("读取ProjectStatistics.json失败(尝试{}/{}): {}",
                                            attempt, ATTEMPTS, failure.what())));
            std::this_thread::sleep_for(delay);
            // With a first pause of 100 ms, two errors wait 100 and then 200 ms, and the third
            // attempt returns.
            delay *= 2;
        } catch (...) {
            Base::error("读取ProjectStatistics.json时发生未知错误: unknown error");
            return std::nullopt;
        }
    }
    // Each branch of the last attempt returns, so this is reached only if ATTEMPTS is below 1.
    return std::nullopt;
}

} // namespace lirane
