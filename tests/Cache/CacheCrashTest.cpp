// A process killed in the middle of saving must leave a cache that loads: the old content
// or the new one, nothing in between.
#include "ModuleFolders/Cache/CacheManager.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lirane;

namespace {

CacheProjectPtr large_project(const std::string& name, int items) {
    auto project = std::make_shared<CacheProject>();
    project->set_project_name(name);
    auto file = std::make_shared<CacheFile>("big.txt");
    for (int i = 0; i < items; ++i) {
        file->add_item(std::make_shared<CacheItem>(
            i + 1, name + " それは長い一行のテキストです line " + std::to_string(i)));
    }
    project->add_file(file);
    auto stats = std::make_shared<CacheProjectStatistics>();
    stats->total_line = items;
    project->set_stats_data(stats);
    return project;
}

} // namespace

TEST(CacheCrash, KilledSaverAlwaysLeavesALoadableCache) {
    test::TempDir dir;
    const auto cache = dir / "cache" / "LiraneCacheData.json";
    const std::map<std::string, int> versions = {{"A", 8000}, {"B", 12000}};
    // Built once here; each child inherits them and only saves.
    const CacheProjectPtr projects[] = {large_project("A", versions.at("A")),
                                        large_project("B", versions.at("B"))};
    {
        CacheManager manager;
        manager.load_from_project(projects[0]);
        manager.set_save_target(dir.path());
        manager.save_to_file();
    }

    std::mt19937 random(42);
    for (int round = 0; round < 15; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child only saves; it must never return into the test framework.
            try {
                CacheManager manager;
                manager.set_save_target(dir.path());
                for (int i = 1;; ++i) {
                    manager.load_from_project(projects[i % 2]);
                    manager.save_to_file();
                }
            } catch (...) {
                _exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % 150));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saving child stopped on its own, status " << status;

        CacheProjectPtr loaded;
        ASSERT_NO_THROW(loaded = CacheManager::read_from_file(cache)) << "round " << round;
        const auto name = loaded->project_name();
        ASSERT_TRUE(versions.contains(name)) << name;
        EXPECT_EQ(static_cast<int>(loaded->count_items()), versions.at(name));
    }
    // What the killed children left half-written is cleared by the next save.
    CacheManager manager;
    manager.load_from_project(projects[0]);
    manager.set_save_target(dir.path());
    manager.save_to_file();
    for (const auto& entry : std::filesystem::directory_iterator(cache.parent_path())) {
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    }
}
