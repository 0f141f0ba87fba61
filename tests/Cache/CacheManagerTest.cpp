/*
 * Drives CacheManager with real files in a temporary folder and checks both the project in memory
 * and what reaches the disk. Most tests load a project through the fixture, change it, and then
 * save it directly, through a request to the background saver, or by emitting the shutdown event.
 * Direct saves can be checked at once, whereas background ones are awaited by running the event
 * loop until the cache file shows the result. Several tests remove the cache file, or compare its
 * write time, to find out whether a later call wrote it again.
 */
#include "ModuleFolders/Cache/CacheManager.h"
#include "Base/EventLoop.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "ProjectFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lirane;
using namespace std::chrono_literals;

namespace {

// The members are built before the constructor body runs, so the loop exists when the global event
// bus is pointed at it, and the manager is already constructed by then. Tests share the
// process-wide bus and config store, so each one installs its own and takes them out again.
struct ManagerTest : ::testing::Test {
    ManagerTest() {
        EventBus::instance().set_dispatcher(&loop);
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    // This body runs before the members are destroyed. Clearing the globals here keeps the bus
    // from holding a pointer to a loop that is gone.
    ~ManagerTest() override {
        Base::set_config_store(nullptr);
        EventBus::instance().set_dispatcher(nullptr);
    }
    // The manager holds the very project that is returned, not a copy, so a test can change items
    // directly and the manager sees it.
    CacheProjectPtr project_of(std::vector<CacheFilePtr> files) {
        auto project = test::project_with(std::move(files));
        manager.load_from_project(project);
        return project;
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    EventLoop loop;
    test::ConsoleCapture console;
    // The short interval lets tests that wait for the saver finish quickly. Tests that must rule
    // out a periodic save build their own manager with an interval of an hour.
    CacheManager manager{50ms};
};

} // namespace

TEST_F(ManagerTest, ItemCounts) {
    auto project = project_of({test::file_with("a.txt", test::numbered(4))});
    // The status is changed on the item itself, behind the manager's back, so the count of 3 has
    // to come from the items as they are now.
    project->files()[0]->items()[0]->set_translation_status(TranslationStatus::TRANSLATED);
    EXPECT_EQ(manager.get_item_count(), 4u);
    EXPECT_EQ(manager.get_item_count_by_status(TranslationStatus::UNTRANSLATED), 3u);
}

// The steps build on each other: every row starts from the state the row before it left. A text
// made only of spaces, including the wide U+3000, counts as cleared. Clearing the polish falls
// back to TRANSLATED, clearing the translation also empties the polish and falls back to
// UNTRANSLATED, and a blank source is ignored because an item can't do without one.
TEST_F(ManagerTest, EditsFollowTheStatusRules) {
    auto project = project_of({test::file_with("a.txt", {"source"})});
    const auto item = project->files()[0]->items()[0];
    // The first two members are the edit to make; the rest is the full state expected afterwards,
    // so a side effect on another text shows up too.
    struct Step {
        const char* field;
        const char* text;
        TranslationStatus status;
        const char* source;
        const char* translated;
        const char* polished;
    };
    using enum TranslationStatus;
    const Step steps[] = {
        {"translated_text", "tr", TRANSLATED, "source", "tr", ""},
        {"polished_text", "po", POLISHED, "source", "tr", "po"},
        {"translated_text", "tr2", TRANSLATED, "source", "tr2", "po"},
        {"polished_text", " \u3000", TRANSLATED, "source", "tr2", " \u3000"},
        {"polished_text", "po2", POLISHED, "source", "tr2", "po2"},
        {"translated_text", "  ", UNTRANSLATED, "source", "  ", ""},
        {"source_text", " ", UNTRANSLATED, "source", "  ", ""},
        {"source_text", "new source", UNTRANSLATED, "new source", "  ", ""},
        // Clearing the polish of an item whose translation was cleared keeps it to translate.
        {"polished_text", "", UNTRANSLATED, "new source", "  ", ""},
    };
    for (const auto& step : steps) {
        manager.update_item_text("a.txt", 1, step.field, step.text);
        EXPECT_EQ(item->translation_status(), step.status) << step.field << "=" << step.text;
        EXPECT_EQ(item->source_text(), step.source);
        EXPECT_EQ(item->translated_text(), step.translated);
        EXPECT_EQ(item->polished_text(), step.polished);
    }
    // An unknown path is reported on the console and does not throw.
    manager.update_item_text("missing.txt", 1, "translated_text", "x");
    EXPECT_NE(console.text().find("Error: 找不到文件 missing.txt"), std::string::npos);
}

TEST_F(ManagerTest, HierarchyAndSourceListing) {
    project_of({test::file_with("b/z.txt", {"  ", "z"}), test::file_with("top.txt", {"t"}, 5),
                test::file_with("b/a.txt", {"a"}, 9)});
    // Names are sorted within their folder and a file without a folder is listed under ".". The
    // source listing instead keeps the order in which the files were added, z, t, a, and leaves
    // out the item whose source is blank.
    const auto hierarchy = manager.get_file_hierarchy();
    EXPECT_EQ(hierarchy.at("b"), (std::vector<std::string>{"a.txt", "z.txt"}));
    EXPECT_EQ(hierarchy.at("."), (std::vector<std::string>{"top.txt"}));
    EXPECT_EQ(manager.get_all_source_items(),
              (Json::array({{{"source_text", "z"}, {"file_path", "b/z.txt"}},
                            {{"source_text", "t"}, {"file_path", "top.txt"}},
                            {{"source_text", "a"}, {"file_path", "b/a.txt"}}})));
}

TEST_F(ManagerTest, SaveWritesCacheAndStatisticsAndLoadReadsThemBack) {
    // Large enough to be written in several pieces.
    auto project =
        project_of({test::file_with("a.txt", {"one", "two"}),
                    test::file_with("b.txt", test::numbered(30000, "一行のテキスト line "))});
    project->set_project_name("Demo");
    manager.set_save_target(dir / "out");
    manager.save_to_file();
    EXPECT_NE(console.text().find("[WARNING] The project has no task statistics yet"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "cache" / "ProjectStatistics.json"));

    auto stats = std::make_shared<CacheProjectStatistics>();
    stats->total_line = 2;
    stats->line = 1;
    project->set_stats_data(stats);
    manager.save_to_file();
    // Compared as exact text: four spaces of indentation, no final newline, the project's name
    // added at the end, and no entry for start_time, which was not set.
    EXPECT_EQ(read_text_file(dir / "out" / "cache" / "ProjectStatistics.json"),
              "{\n    \"total_line\": 2,\n    \"line\": 1,\n    \"project_name\": \"Demo\"\n}");
    const auto cache_text = read_text_file(dir / "out" / "cache" / "LiraneCacheData.json");
    // More than twice the piece size means at least three pieces, so the comparison that follows
    // would show a byte lost or repeated at a seam.
    EXPECT_GT(cache_text.size(), 2 * CacheManager::CACHE_WRITE_PIECE_BYTES);
    EXPECT_EQ(cache_text, project->to_json());

    // With the project dropped, anything the manager holds later must have come from the disk.
    manager.load_from_project(nullptr);
    manager.load_from_file(dir / "elsewhere");
    EXPECT_EQ(manager.project(), nullptr) << "no cache there: nothing changes";
    manager.load_from_file(dir / "out");
    ASSERT_NE(manager.project(), nullptr);
    EXPECT_EQ(manager.project()->to_dict(true), project->to_dict(true));
}

TEST_F(ManagerTest, UnreadableCacheFailsAndKeepsTheCurrentProject) {
    const auto current = project_of({test::file_with("a.txt", {"one"})});
    std::filesystem::create_directories(dir / "out" / "cache");
    // The text breaks off inside the items array. Loading has to fail before the current project
    // is replaced, which the pointer comparison below confirms.
    write_file_atomically(dir / "out" / "cache" / "LiraneCacheData.json",
                          R"({"files": {"a": {"items": [)");
    EXPECT_THROW(manager.load_from_file(dir / "out"), CacheFormatError);
    EXPECT_EQ(manager.project(), current);
}

TEST_F(ManagerTest, SaverThreadWritesRequestedSavesAndALastOneAtShutDown) {
    project_of({test::file_with("a.txt", {"one"})});
    const auto cache = dir / "out" / "cache" / "LiraneCacheData.json";
    // Starting the task sets the saver going; the requests below rely on it.
    manager.begin_task(false, dir / "out");

    manager.require_save_to_file(dir / "out");
    ASSERT_TRUE(loop.run_until([&] { return std::filesystem::exists(cache); }, 10s));

    // The edit goes straight to the item, so the manager learns of it only through the request
    // that follows. The shutdown comes right after, and the change must reach the disk even if no
    // tick falls in between.
    manager.project()->files()[0]->items()[0]->set_translated_text("late change");
    manager.require_save_to_file(dir / "out");
    EventBus::instance().emit(Event::APP_SHUT_DOWN);
    // The bus hands events to the loop, so the shutdown handlers run only once the loop processes
    // what is pending.
    loop.process_pending();
    ASSERT_TRUE(loop.run_until(
        [&] { return read_text_file(cache).find("late change") != std::string::npos; }, 10s));
}

TEST_F(ManagerTest, ABackgroundSaveIsWrittenAtOnceRatherThanAtTheNextTick) {
    const auto project = project_of({test::file_with("a.txt", {"one"})});
    const auto cache = dir / "out" / "cache" / "LiraneCacheData.json";
    // With ticks an hour apart, a file that appears within ten seconds can only come from the
    // background save itself.
    CacheManager slow{std::chrono::hours(1)};
    slow.load_from_project(project);
    slow.begin_task(false, dir / "out");
    slow.save_in_background(dir / "out");
    ASSERT_TRUE(loop.run_until([&] { return std::filesystem::exists(cache); }, 10s));
    slow.save_if_changed(); // waits for the saver's write, and finds nothing left to write
    const auto written = std::filesystem::last_write_time(cache);
    slow.save_if_changed();
    EXPECT_EQ(std::filesystem::last_write_time(cache), written);
}

TEST_F(ManagerTest, EditsOutsideATaskAreSavedAtShutDownOnlyWhereTheProjectCameFrom) {
    const auto cache = dir / "out" / "cache" / "LiraneCacheData.json";
    project_of({test::file_with("a.txt", {"one"})});
    manager.set_save_target(dir / "out");
    manager.save_to_file();
    // Drops the project so that the one edited below is the one read from the cache folder.
    manager.load_from_project(nullptr);
    manager.load_from_file(dir / "out"); // the window's "continue last project"

    // Closing without an edit writes nothing; after an edit the cache holds it.
    const auto written = std::filesystem::last_write_time(cache);
    EventBus::instance().emit(Event::APP_SHUT_DOWN);
    loop.process_pending();
    EXPECT_EQ(std::filesystem::last_write_time(cache), written);
    manager.update_item_text("a.txt", 1, "translated_text", "edited by hand");
    EventBus::instance().emit(Event::APP_SHUT_DOWN);
    loop.process_pending();
    EXPECT_NE(read_text_file(cache).find("edited by hand"), std::string::npos);

    // A project read afresh has no cache folder yet: nothing is guessed, the user is told.
    CacheManager fresh;
    auto project = std::make_shared<CacheProject>();
    project->add_file(test::file_with("b.txt", {"two"}));
    fresh.load_from_project(project);
    fresh.update_item_text("b.txt", 1, "translated_text", "x");
    EventBus::instance().emit(Event::APP_SHUT_DOWN);
    loop.process_pending();
    EXPECT_NE(console.text().find("not saved"), std::string::npos);
}

TEST_F(ManagerTest, ADirectSaveCoversTheRequestsMadeBeforeItButNotThoseAfter) {
    const auto project = project_of({test::file_with("a.txt", {"one"})});
    const auto cache = dir / "out" / "cache" / "LiraneCacheData.json";
    // Savers that only write when they stop, so that every write here is accounted for.
    auto save_directly_then_stop = [&](const std::function<void(CacheManager&)>& after_save) {
        // The manager lives only as long as this call. Its destructor stops the saver, and that is
        // the moment when a request still open gets written.
        CacheManager saving{std::chrono::hours(1)};
        saving.load_from_project(project);
        saving.begin_task(false, dir / "out");
        saving.require_save_to_file(dir / "out");
        saving.save_to_file();
        // Removing the file after the direct save means that a cache found later was written by
        // the stopping saver.
        std::filesystem::remove(cache);
        after_save(saving);
    };

    save_directly_then_stop([](CacheManager&) {});
    EXPECT_FALSE(std::filesystem::exists(cache)) << "the saver wrote the same project again";

    // Here the edit and its request come after the direct save, so that save can't have covered
    // them and the saver must write once more.
    save_directly_then_stop([&](CacheManager& saving) {
        project->files()[0]->items()[0]->set_translated_text("late change");
        saving.require_save_to_file(dir / "out");
    });
    ASSERT_TRUE(std::filesystem::exists(cache));
    EXPECT_NE(read_text_file(cache).find("late change"), std::string::npos);
}

TEST_F(ManagerTest, SaveIfChangedWritesOnlyWhatTheCacheOnDiskDoesNotHoldYet) {
    const auto project = project_of({test::file_with("a.txt", {"one"})});
    const auto cache = dir / "out" / "cache" / "LiraneCacheData.json";
    // Each step leaves the manager in some state; the cache file is then removed, so whether
    // save_if_changed wrote it again shows what the manager thought of the disk.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"a project never saved", [] {}},
        {"a save asked for", [&] { manager.require_save_to_file(dir / "out"); }},
        {"an edit", [&] { manager.update_item_text("a.txt", 1, "translated_text", "edited"); }},
        {"another project", [&] { project_of({test::file_with("b.txt", {"two"})}); }},
        {"another save target", [&] { manager.set_save_target(dir / "other"); }},
    };
    manager.set_save_target(dir / "out");
    for (const auto& [state, step] : steps) {
        step();
        // Only the last step leaves the target elsewhere. Switching back makes the write land
        // where the check looks, and a detour to another folder must count as unsaved.
        manager.set_save_target(dir / "out");
        manager.save_if_changed();
        EXPECT_TRUE(std::filesystem::exists(cache)) << state << " must be written";
        // The second call must leave the file missing: the manager goes by what it remembers
        // having written and does not look at whether the file is there. It also leaves a saved
        // state for the next step to disturb.
        std::filesystem::remove(cache);
        manager.save_if_changed();
        EXPECT_FALSE(std::filesystem::exists(cache)) << "written twice after " << state;
    }

    // A failed save leaves the disk behind: the next call tries again.
    std::filesystem::remove_all(dir / "out");
    // A plain file named "out" makes it impossible to create the cache folder below it, so the
    // save fails.
    write_file_atomically(dir / "out", "a file where the output folder should be");
    manager.require_save_to_file(dir / "out");
    EXPECT_THROW(manager.save_if_changed(), std::exception);
    std::filesystem::remove(dir / "out");
    // Nothing new was requested since the failure, so this write shows that the failed one was
    // still remembered as outstanding.
    manager.save_if_changed();
    EXPECT_TRUE(std::filesystem::exists(cache));
}

TEST_F(ManagerTest, ContinuedStartSavesAndReloadsOnlyWhenTheOutputFolderExists) {
    const auto original = project_of({test::file_with("a.txt", {"one"})});
    // Without the output folder the call neither saves nor reloads, and it must not create the
    // folder as a side effect.
    manager.begin_task(true, dir / "missing");
    EXPECT_EQ(manager.project(), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    std::filesystem::create_directories(dir / "out");
    // The folder is empty at this point, so the reloaded project can only come from a save made
    // within this call. That is why the content is equal although the object is a new one.
    manager.begin_task(true, dir / "out");
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "cache" / "LiraneCacheData.json"));
    EXPECT_NE(manager.project(), original) << "the task works on the reloaded project";
    EXPECT_EQ(manager.project()->to_dict(true), original->to_dict(true));
}
