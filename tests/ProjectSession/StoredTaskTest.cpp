/*
 * Checks how a project's saved progress is read back from cache/ProjectStatistics.json under an
 * output folder. One table drives it: a case writes its file, or none, into a fresh temporary
 * folder, calls read_stored_task while the console is captured, and compares the returned task and
 * the printed text. In the table 30 of 120 lines counts as unfinished, 120 of 120 as finished and
 * 0 of 0 as no task.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ConsoleCapture.h"
#include "ModuleFolders/ProjectSession/StoredTask.h"
#include "TempDir.h"

using namespace lirane;
using namespace std::chrono_literals;

TEST(StoredTask, ReadsWhatTheStatisticsFileSays) {
    struct Case {
        const char* name;
        std::optional<std::string> content; // none: no file at all
        std::optional<StoredTask> expected;
        const char* console = ""; // a line the check must print
    };
    const std::vector<Case> cases = {
        {"no statistics file", std::nullopt, std::nullopt},
        {"a finished task", R"({"total_line": 120, "line": 120, "project_name": "demo"})",
         StoredTask{true, false, "demo"}},
        {"an unfinished task", R"({"total_line": 120, "line": 30, "project_name": "demo"})",
         StoredTask{true, true, "demo"}},
        {"no task recorded", R"({"total_line": 0, "line": 0, "project_name": "demo"})",
         StoredTask{false, false, "demo"}},
        {"an empty file", "", std::nullopt,
         "[WARNING] ProjectStatistics.json文件为空，跳过继续检查"},
        {"blank content", "  \n", std::nullopt, "[WARNING] ProjectStatistics.json内容为空"},
        {"broken JSON", "{\"total_line\": 1", std::nullopt,
         "[WARNING] 读取ProjectStatistics.json失败(尝试2/3)"},
        {"fields of the wrong type", R"({"total_line": "many", "line": 1})", std::nullopt,
         "[ERROR] 读取ProjectStatistics.json最终失败"},
    };
    for (const auto& c : cases) {
        test::TempDir output;
        if (c.content) {
            std::filesystem::create_directories(output / "cache");
            // The temporary stream closes at the end of this statement, so the content is in the
            // file before the read.
            std::ofstream(output / "cache" / "ProjectStatistics.json") << *c.content;
        }
        test::ConsoleCapture console;
        const auto task = read_stored_task(output.path(), 1ms);
        // Stops the whole test on a mismatch, since the checks below dereference c.expected.
        ASSERT_EQ(task.has_value(), c.expected.has_value()) << c.name;
        if (task) {
            EXPECT_EQ(task->exists, c.expected->exists) << c.name;
            EXPECT_EQ(task->unfinished, c.expected->unfinished) << c.name;
            EXPECT_EQ(task->project_name, c.expected->project_name) << c.name;
        }
        // An empty c.console is found at position 0, so cases without a line pass here whatever
        // was printed.
        EXPECT_NE(console.text().find(c.console), std::string::npos)
            << c.name << ": " << console.text();
    }
}
