// The project page end to end: through the real widgets of the main window, a fixture folder
// is loaded, translated against the mock model service, stopped, continued, edited and
// exported; what lands on disk is what lirane-cli translate writes for the same input.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <map>

#include "Base/TextFile.h"
#include "ConsoleCapture.h"
#include "EditViewFixture.h"
#include "MockModelServer.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/PluginHost/PluginManager.h"
#include "ModuleFolders/TaskExecutor/TaskExecutor.h"
#include "TestEngine.h"
#include "UserInterface/AppWindow/AppFluentWindow.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/EditView/EditViewPage.h"
#include "UserInterface/EditView/MonitoringPage.h"
#include "UserInterface/EditView/NavigationCard.h"
#include "UserInterface/EditView/PageCard.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Table/BasicTablePage.h"
#include "UserInterface/Table/FileTableModel.h"
#include "UserInterface/Table/TabInterface.h"
#include "UserInterface/Widget/CombinedLineCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"
#include "UserInterface/Widget/MetricValue.h"
#include "UserInterface/Widget/ProgressRing.h"
#include "UserInterface/Widget/ProgressRingCard.h"
#include "UserInterface/Widget/SplitButton.h"

using namespace lirane;
using namespace lirane::ui;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr TaskTimings FAST{0ms, 100ms, 10ms, 10ms};
constexpr const char* MODEL = "mock-fault-slow"; // each answer takes the server's slow delay

// Every file under a folder (relative path to content), the cache folder left out.
std::map<std::string, std::string> output_files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto relative = fs::relative(entry.path(), folder);
        if (entry.is_regular_file() && *relative.begin() != "cache")
            files[relative.generic_string()] = read_text_file(entry.path());
    }
    return files;
}

// The cache as the task left it, without its run statistics (times and counters of the
// requests differ between a stopped-and-continued run and a straight one).
Json cache_contents(const fs::path& output) {
    Json cache = parse_json(read_text_file(output / "cache" / "LiraneCacheData.json"), "cache");
    cache.erase("stats_data");
    return cache;
}

struct ProjectWorkflowTest : test::EditViewFixture {
    ProjectWorkflowTest() {
        store_settings(settings());
        window.resize(1400, 900);
        window.show();
        page = window.findChild<EditViewPage*>("edit_view_page");
    }

    Json platform() const {
        return {{"name", "Mock"},        {"api_url", server.url() + "/v1"},
                {"api_key", "key-1"},    {"api_format", "OpenAI"},
                {"model", MODEL},        {"rpm_limit", 100000},
                {"tpm_limit", 100000000}};
    }
    Json settings() const {
        return {{"platforms", {{"mock", platform()}}},
                {"api_settings", {{"translate", "mock"}, {"polish", "mock"}}},
                {"auto_set_output_path", false},
                {"label_output_path", (dir / "gui-output").string()},
                {"polishing_output_path", (dir / "gui-polish").string()},
                {"output_filename_suffix", "_ja"},
                {"tokens_limit_switch", false},
                {"lines_limit", 2},
                {"user_thread_counts", 1},
                {"request_timeout", 20},
                {"source_language", "japanese"}};
    }

    // lirane-cli translate of the same input with the same settings, in a process of its own.
    void translate_with_cli(const fs::path& output) {
        run_cli({"translate", "--input", qs(fixture_project().string()), "--type", "Txt",
                 "--platform", "mock", "--output", qs(output.string())});
    }

    // lirane-cli with the window's settings (its output folders left out), in a process of
    // its own.
    void run_cli(QStringList arguments) {
        Json config = settings();
        config.erase("label_output_path");
        config.erase("polishing_output_path");
        std::ofstream(dir / "cli-config.json") << config.dump(4);
        arguments << "--config" << qs((dir / "cli-config.json").string());
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its own key store, and no desktop keyring to reach.
        environment.insert("XDG_CONFIG_HOME", qs((dir / "cli-home").string()));
        environment.insert("DBUS_SESSION_BUS_ADDRESS",
                           "unix:path=" + qs((dir / "no-bus").string()));
        environment.insert("LIRANE_TASK_WAITS_MS", "0");
        cli.setProcessEnvironment(environment);
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(LIRANE_CLI_PATH, arguments);
        ASSERT_TRUE(cli.waitForFinished(120000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAll().toStdString();
    }

    void click_file(const QString& name) {
        QTreeWidget* tree = page->navigation_card()->tree();
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.front()).center());
    }

    // Loads the fixture project through the start page, as a user dropping its folder.
    void open_fixture() {
        QComboBox* types = page->startup_page()->project_type_card()->combo_box();
        types->setCurrentIndex(types->findText("Txt"));
        QSignalSpy selected(page->startup_page(), &StartupPage::folder_selected);
        page->startup_page()->folder_card()->drop_area()->take_path(qs(fixture_project().string()));
        ASSERT_TRUE(selected.wait(20000));
    }

    // Waits for the end of the running task, as the bottom bar sees it.
    bool wait_for_task_end() {
        return wait_until(
            [&] {
                return page->bottom_bar()->start_button()->isEnabled() &&
                       !executor.task_running() && Base::work_status.load() == Status::IDLE;
            },
            60s);
    }

    test::ConsoleCapture console;
    // Slow enough that a stop after the first answer, on a loaded test machine, still comes
    // before the last of the eight requests.
    test::MockModelServer server{{.slow_delay = 400ms}};
    Engine parts{test::fast_engine(FAST, 50ms)};
    CacheManager& cache = parts.cache();
    TaskExecutor& executor = parts.tasks();
    AppFluentWindow window{"Lirane-test", parts.plugins(), parts.session()};
    EditViewPage* page = nullptr;
};

} // namespace

TEST_F(ProjectWorkflowTest, LoadTranslateStopContinueEditAndExport) {
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(window.current_page(), page) << "the project page is shown first";
    StartupPage* start = page->startup_page();
    BottomCommandBar* bar = page->bottom_bar();

    // Choose the type and drop the folder.
    QComboBox* types = start->project_type_card()->combo_box();
    types->setCurrentIndex(types->findText("Txt"));
    QSignalSpy selected(start, &StartupPage::folder_selected);
    start->folder_card()->drop_area()->take_path(qs(fixture_project().string()));
    ASSERT_TRUE(selected.wait(20000));
    ASSERT_FALSE(page->is_start_page_shown());
    click_file("prologue.txt");
    auto* tab = qobject_cast<TabInterface*>(page->page_card()->current_page());
    ASSERT_NE(tab, nullptr);
    const FileTableModel* table = tab->table_page()->table_model();
    EXPECT_TRUE(table->cell_text(0, FileTableModel::TRANSLATION).isEmpty());

    // Start: the dashboard comes up and the first results arrive.
    bar->start_button()->primary_button()->click();
    EXPECT_TRUE(page->is_dashboard_shown());
    MonitoringPage* dashboard = page->monitoring_page();
    ASSERT_TRUE(wait_until([&] { return dashboard->lines_card()->left()->value() != "0"; }));
    EXPECT_TRUE(dashboard->progress_card()->ring()->text().startsWith("任务中"));
    EXPECT_TRUE(bar->progress_label()->text().endsWith("/15"))
        << bar->progress_label()->text().toStdString();
    EXPECT_TRUE(table->cell_text(0, FileTableModel::TRANSLATION).startsWith("[tr]"));

    // Stop half-way: the buttons follow once the stop is done, and the unfinished task can be
    // continued.
    test::answer_next_message_box(true);
    bar->stop_action()->trigger();
    ASSERT_TRUE(wait_for_task_end());
    EXPECT_FALSE(bar->stop_action()->isEnabled());
    EXPECT_GT(cache.project()->count_items(TranslationStatus::UNTRANSLATED), 0u)
        << "the stop came before the end";
    ASSERT_TRUE(wait_until([&] { return bar->is_continue_enabled(); }, 10s));

    // Continue to the end, on the dashboard's side still.
    const QPointer<TabInterface> before_continue = tab;
    bar->continue_action()->trigger();
    ASSERT_TRUE(
        wait_until([&] { return executor.task_running() || bar->start_button()->isEnabled(); }));
    ASSERT_TRUE(wait_for_task_end());
    EXPECT_EQ(cache.project()->count_items(TranslationStatus::UNTRANSLATED), 0u);
    EXPECT_EQ(bar->progress_label()->text(), "15/15");

    // The same files and cache as a straight headless run.
    translate_with_cli(dir / "cli-output");
    const auto gui_files = output_files(dir / "gui-output");
    ASSERT_FALSE(gui_files.empty());
    EXPECT_EQ(gui_files, output_files(dir / "cli-output"));
    EXPECT_EQ(cache_contents(dir / "gui-output"), cache_contents(dir / "cli-output"));
    EXPECT_EQ(read_text_file(dir / "gui-output" / "cache" / "ProjectStatistics.json"),
              read_text_file(dir / "cli-output" / "cache" / "ProjectStatistics.json"));

    // The table was rebuilt on the continued project; an edit reaches the cache and the export.
    bar->arrow_button()->click();
    EXPECT_TRUE(before_continue.isNull());
    tab = qobject_cast<TabInterface*>(page->page_card()->find_page("prologue.txt"));
    ASSERT_NE(tab, nullptr);
    FileTableModel* model = tab->table_page()->table_model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->cell_text(row, FileTableModel::SOURCE).isEmpty()) {
            EXPECT_TRUE(model->cell_text(row, FileTableModel::TRANSLATION).startsWith("[tr]"));
        }
    }
    const std::string translated = ss(model->cell_text(0, FileTableModel::TRANSLATION));
    EXPECT_TRUE(translated.starts_with("[tr]"));
    const std::string edited = "手で直した訳文";
    ASSERT_TRUE(model->setData(model->index(0, FileTableModel::TRANSLATION), qs(edited)));
    EXPECT_EQ(cache.project()->get_file("prologue.txt")->items().front()->translated_text(),
              edited);

    answer_folder_dialog(dir / "export");
    fs::create_directories(dir / "export");
    bar->export_action()->trigger();
    ASSERT_TRUE(
        wait_until([&] { return output_files(dir / "export").size() == gui_files.size(); }));
    // The translated and the bilingual copy of the file carry the edit; nothing else changed.
    auto expected = gui_files;
    int edited_files = 0;
    for (auto& [name, text] : expected) {
        if (const auto at = text.find(translated); at != std::string::npos) {
            text.replace(at, translated.size(), edited);
            ++edited_files;
        }
    }
    EXPECT_EQ(edited_files, 2);
    EXPECT_EQ(output_files(dir / "export"), expected);
    EXPECT_TRUE(output_files(dir / "export")["prologue_ja.txt"].starts_with(edited));
}

TEST_F(ProjectWorkflowTest, PolishingAndExportWriteWhatTheHeadlessFrontEndWrites) {
    ASSERT_NO_FATAL_FAILURE(open_fixture());
    BottomCommandBar* bar = page->bottom_bar();
    bar->start_button()->primary_button()->click();
    ASSERT_TRUE(wait_until([&] { return executor.task_running(); }));
    ASSERT_TRUE(wait_for_task_end());

    // The export of the window and the headless one, of the same saved project.
    answer_folder_dialog(dir / "gui-export");
    fs::create_directories(dir / "gui-export");
    bar->export_action()->trigger();
    ASSERT_NO_FATAL_FAILURE(run_cli({"export", "--project", qs((dir / "gui-output").string()),
                                     "--to", qs((dir / "cli-export").string())}));
    ASSERT_TRUE(wait_until([&] { return !output_files(dir / "gui-export").empty(); }));
    EXPECT_TRUE(output_files(dir / "gui-export").contains("prologue_ja.txt"));
    EXPECT_EQ(output_files(dir / "gui-export"), output_files(dir / "cli-export"));

    // Polishing in both, each from a translation of its own.
    translate_with_cli(dir / "cli-output");
    bar->polish_mode_action()->trigger();
    bar->start_button()->primary_button()->click();
    ASSERT_TRUE(wait_until([&] { return executor.task_running(); }));
    ASSERT_TRUE(wait_for_task_end());
    ASSERT_NO_FATAL_FAILURE(
        run_cli({"polish", "--project", qs((dir / "cli-output").string()), "--platform", "mock",
                 "--output", qs((dir / "cli-polish").string())}));
    const auto polished = output_files(dir / "gui-polish");
    ASSERT_FALSE(polished.empty());
    EXPECT_EQ(polished, output_files(dir / "cli-polish"));
    EXPECT_EQ(cache_contents(dir / "gui-output"), cache_contents(dir / "cli-output"));
    EXPECT_GT(cache.project()->count_items(TranslationStatus::POLISHED), 0u);
    EXPECT_EQ(cache.project()->count_items(TranslationStatus::TRANSLATED), 0u);
}
