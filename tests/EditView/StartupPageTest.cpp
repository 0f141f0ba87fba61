/*
 * Drives the start page through its own widgets against a real engine and checks the outcome in
 * three places: the stored settings, the cache's open project, and the page's signals and load
 * tip. A test stores its settings, builds the page, then starts a load by dropping a path or
 * clicking the continue card. Loads finish asynchronously, so a signal spy has to exist before the
 * load starts, and its wait runs the event loop that delivers the result.
 */
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

#include "Base/ConfigKeys.h"
#include "EditViewFixture.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "TestEngine.h"
#include "UserInterface/EditView/LoadStateTip.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Widget/ActionCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

struct StartupPageTest : test::EditViewFixture {
    StartupPageTest() { window.resize(1000, 700); }

    // Call this after store_settings(): building the page already reads the stored type and writes
    // defaults back.
    StartupPage& make_page() {
        page = std::make_unique<StartupPage>(reader.get_support_project_types(), parts.session(),
                                             &window);
        window.show();
        return *page;
    }
    // Loads the config afresh on each call, so a check sees what the page has really stored; at()
    // throws for a missing key instead of passing an empty value on.
    std::string stored(const char* key) { return Base::load_config().at(key); }
    // Takes a path as if the user had dropped it, and waits for the load's outcome.
    bool load(const std::filesystem::path& path, QSignalSpy& outcome) {
        page->folder_card()->drop_area()->take_path(qs(path.string()));
        // wait() counts only signals emitted while it runs and returns false after 20 seconds, so
        // this relies on the outcome arriving through the event loop and not inside take_path().
        return outcome.wait(20000);
    }
    bool cards_enabled() const {
        return page->folder_card()->isEnabled() && page->continue_card()->isEnabled();
    }

    // The order of these members matters: cache and reader are references into parts, so parts is
    // built first, and page comes last so that it is destroyed before the window and the engine it
    // was given.
    Engine parts{test::fast_engine()};
    CacheManager& cache = parts.cache();
    FileReader& reader = parts.reader();
    QWidget window;
    std::unique_ptr<StartupPage> page;
};

} // namespace

TEST_F(StartupPageTest, AStoredTypeNobodyOffersShowsTheFirstAndStaysUntilChosen) {
    store_settings({{config_key::TRANSLATION_PROJECT, "GonePluginType"}});
    make_page();
    QComboBox* types = page->project_type_card()->combo_box();
    ASSERT_EQ(types->count(), static_cast<int>(reader.get_support_project_types().size()));
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(stored(config_key::TRANSLATION_PROJECT), "GonePluginType");
    EXPECT_EQ(stored(config_key::LABEL_INPUT_PATH), "./input") << "the page stores its defaults";

    // What is shown is what is read; the stored value waits for the user's choice.
    QSignalSpy selected(page.get(), &StartupPage::folder_selected);
    // The stored type has no reader, so a successful load here shows that the page passed on the
    // type on display, the first one offered.
    ASSERT_TRUE(load(fixture_project(), selected));
    EXPECT_EQ(cache.project()->project_type(), reader.get_support_project_types().front());
    EXPECT_EQ(stored(config_key::TRANSLATION_PROJECT), "GonePluginType");

    // findText() gives -1 for a type that is not offered; that would clear the selection, and the
    // check below would fail.
    types->setCurrentIndex(types->findText("Md"));
    EXPECT_EQ(stored(config_key::TRANSLATION_PROJECT), "Md");
}

TEST_F(StartupPageTest, LoadsTheFolderBehindABusyTipAndReportsTheProject) {
    store_settings({{config_key::TRANSLATION_PROJECT, "Txt"}});
    make_page();
    QSignalSpy selected(page.get(), &StartupPage::folder_selected);

    // The path is dropped with a space on each side, while the setting checked further down has
    // none: the page trims it before use.
    page->folder_card()->drop_area()->take_path(" " + qs(fixture_project().string()) + " ");
    // Nothing has run the event loop since the drop, so these checks see the page in its busy
    // state, before the result is delivered.
    EXPECT_FALSE(page->folder_card()->isEnabled()) << "no second load while one runs";
    ASSERT_NE(page->load_tip(), nullptr);
    EXPECT_EQ(page->load_tip()->title(), "正在加载项目...");
    EXPECT_EQ(page->load_tip()->content(), "客官请耐心等待哦~~");
    ASSERT_TRUE(selected.wait(20000));

    const auto project = cache.project();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->file_count(), 3u);
    // The signal carries the project's name and then how it was opened: "new" for a dropped path,
    // "continue" for a saved cache.
    EXPECT_EQ(selected.front().at(0).toString(), qs(project->project_name()));
    EXPECT_EQ(selected.front().at(1).toString(), "new");
    EXPECT_EQ(stored(config_key::LABEL_INPUT_PATH), fixture_project().string());
    EXPECT_EQ(page->load_tip()->title(), "项目加载成功！🚀");
    EXPECT_EQ(page->load_tip()->state(), LoadStateTip::State::DONE);
    EXPECT_TRUE(cards_enabled());
}

TEST_F(StartupPageTest, AFolderWithNothingToReadFailsAndKeepsTheOpenProject) {
    store_settings({{config_key::TRANSLATION_PROJECT, "Txt"}});
    make_page();
    QSignalSpy selected(page.get(), &StartupPage::folder_selected);
    ASSERT_TRUE(load(fixture_project(), selected));
    // Compared by pointer afterwards, so replacing the project with an equal copy would be noticed
    // too.
    const auto before = cache.project();

    QSignalSpy failed(page.get(), &StartupPage::load_failed);
    std::filesystem::create_directories(dir / "empty");
    ASSERT_TRUE(load(dir / "empty", failed));
    // Handles what is still queued once the signal is out, before the tip, the cards and the bars
    // are looked at.
    QCoreApplication::processEvents();

    EXPECT_EQ(cache.project(), before);
    EXPECT_EQ(page->load_tip()->title(), "加载失败...😵");
    EXPECT_EQ(page->load_tip()->state(), LoadStateTip::State::FAILED);
    EXPECT_TRUE(cards_enabled());
    const QStringList bars = info_bars(&window);
    // The successful load came first in the same window, so exactly one bar also means that it
    // left none of its own.
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(bars.front().startsWith("错误|翻译项目数据载入失败")) << bars.front().toStdString();
    EXPECT_TRUE(bars.front().contains("项目数据为空")) << bars.front().toStdString();
}

TEST_F(StartupPageTest, ContinueLoadsTheCacheOfTheOutputFolder) {
    // With the automatic output path off, the stored output folder decides where the cache is
    // looked for; the first attempt points at a folder that does not exist.
    store_settings({{config_key::TRANSLATION_PROJECT, "Txt"},
                    {config_key::AUTO_SET_OUTPUT_PATH, false},
                    {config_key::LABEL_OUTPUT_PATH, (dir / "missing").string()}});
    make_page();
    page->show_continue_button(true);
    // isVisibleTo() asks whether the card would show with the window, so the result does not hang
    // on the window being on screen.
    ASSERT_TRUE(page->continue_card()->isVisibleTo(&window));

    QSignalSpy failed(page.get(), &StartupPage::load_failed);
    page->continue_card()->button()->click();
    ASSERT_TRUE(failed.wait(20000));
    EXPECT_TRUE(failed.front().front().toString().contains("找不到项目缓存文件"));
    EXPECT_EQ(cache.project(), nullptr);

    // A cache saved by an earlier run.
    CacheManager earlier;
    // A second manager writes the cache, which leaves the engine's own cache empty until the
    // continue card loads it.
    earlier.load_from_project(reader.read_files("Txt", fixture_project(), ""));
    earlier.set_save_target(dir / "output");
    earlier.save_to_file();
    store_settings({{config_key::LABEL_OUTPUT_PATH, (dir / "output").string()}});

    QSignalSpy selected(page.get(), &StartupPage::folder_selected);
    // The page is not rebuilt after the settings change, so the new output folder has to be picked
    // up at the click.
    page->continue_card()->button()->click();
    ASSERT_TRUE(selected.wait(20000));
    EXPECT_EQ(selected.front().at(1).toString(), "continue");
    ASSERT_NE(cache.project(), nullptr);
    EXPECT_EQ(cache.project()->count_items(), earlier.project()->count_items());
}
