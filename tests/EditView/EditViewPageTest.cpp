/*
 * Drives the project page through its real widgets and checks what the user would see. The fixture
 * builds an engine, a cache and a page in a shown window, and `open()` drops a folder on the start
 * page and waits for the load to end. The tests then click tree nodes, tabs and bar buttons, or
 * emit bus events, and read the result back from the widgets. `Base::work_status` is shared by the
 * whole process, so tests set it directly to play a running task. Message boxes block the call
 * that opens them, so `answer_message()` has to be armed before that call.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "Base/ConfigKeys.h"
#include "EditViewFixture.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "TestEngine.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/EditView/EditViewPage.h"
#include "UserInterface/EditView/NavigationCard.h"
#include "UserInterface/EditView/PageCard.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Table/BasicTablePage.h"
#include "UserInterface/Table/FileTableModel.h"
#include "UserInterface/Table/TabInterface.h"
#include "UserInterface/Table/TextViewPage.h"
#include "UserInterface/Widget/ActionCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"

using namespace lirane;
using namespace lirane::ui;
using namespace std::chrono_literals;

namespace {

struct EditViewPageTest : test::EditViewFixture {
    // The members, the page among them, are already built when this body runs, so these settings
    // reach only what the page reads later.
    EditViewPageTest() {
        store_settings({{config_key::TRANSLATION_PROJECT, "Txt"},
                        {config_key::AUTO_SET_OUTPUT_PATH, false},
                        {config_key::LABEL_OUTPUT_PATH, (dir / "output").string()}});
        // The fixture folder is read as plain text, its Markdown notes left out.
        QComboBox* types = page->startup_page()->project_type_card()->combo_box();
        // `findText` gives -1 for a missing entry, and `setCurrentIndex(-1)` would leave the box
        // with no selection at all.
        types->setCurrentIndex(types->findText("Txt"));
        window.resize(1200, 800);
        // The window has to be shown, since `click()` aims at item positions in a laid-out tree.
        window.show();
    }

    // Loads a folder through the start page, as a drop onto it would.
    void open(const std::filesystem::path& folder) {
        // `wait()` counts only signals that arrive while it runs, so this relies on the load
        // finishing after `take_path` has returned.
        QSignalSpy selected(page->startup_page(), &StartupPage::folder_selected);
        page->startup_page()->folder_card()->drop_area()->take_path(qs(folder.string()));
        ASSERT_TRUE(selected.wait(20000));
        ASSERT_FALSE(page->is_start_page_shown());
    }
    QTreeWidget* tree() const { return page->navigation_card()->tree(); }
    QTreeWidgetItem* node(const QString& text) const {
        // The search covers nested nodes and matches the whole text. With equal file names in two
        // folders the first match wins; with none the result is null.
        const auto found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void click(QTreeWidgetItem* item) {
        // A missing node is reported here instead of being dereferenced. The ASSERT leaves only
        // this helper, so the test body carries on after it.
        ASSERT_NE(item, nullptr);
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the tree. A node under a collapsed folder has no valid rectangle, so its
        // parents must be expanded.
        const QRect rect = tree()->visualItemRect(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Answers the next message box, noting its title and text.
    void answer_message(QString& seen) {
        // The zero timer fires once, inside the event loop that the box itself runs. `seen` is
        // held by reference and must outlive the box, and each further box needs a new call.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->title_label()->text() + "|" + box->content_label()->text();
            box->yes_button()->click();
        });
    }
    void write_statistics(const Json& statistics) {
        std::filesystem::create_directories(dir / "output" / "cache");
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a check reads it.
        std::ofstream(dir / "output" / "cache" / "ProjectStatistics.json") << statistics.dump();
    }
    bool continue_card_shown() const {
        // With a project open the start page is hidden, and plain `isVisible()` would be false
        // whatever the card's state. This asks whether the card would show if its page did.
        return page->startup_page()->continue_card()->isVisibleTo(page->startup_page());
    }

    // Order matters: `cache` refers into `parts`, and `page` is built from the session and the
    // window. Destruction runs the other way, so the window goes before the engine.
    Engine parts{test::fast_engine()};
    CacheManager& cache = parts.cache();
    QWidget window;
    EditViewPage* page = new EditViewPage(parts.session(), &window, {1ms, 1ms});
};

} // namespace

TEST_F(EditViewPageTest, TheTreeNestsFoldersAndTabsOpenEachFileOnce) {
    open(fixture_project());
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "prologue.txt");
    QTreeWidgetItem* story = tree()->topLevelItem(1);
    EXPECT_EQ(story->text(0), "story");
    // Folder nodes carry an empty path, while file nodes carry their path relative to the project
    // root, such as "story/chapter1.txt".
    EXPECT_TRUE(story->data(0, NavigationCard::PATH_ROLE).toString().isEmpty());
    ASSERT_EQ(story->childCount(), 2);
    EXPECT_EQ(story->child(0)->data(0, NavigationCard::PATH_ROLE).toString(), "story/chapter1.txt");
    EXPECT_TRUE(story->isExpanded());

    click(story); // a folder opens nothing
    EXPECT_EQ(page->page_card()->count(), 0);
    // Three clicks on two files must give two tabs, because the second click on the same node
    // finds its page already open.
    click(node("prologue.txt"));
    click(node("prologue.txt"));
    click(node("chapter1.txt"));
    PageCard* pages = page->page_card();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->current_tab_text(), "chapter1.txt");
    EXPECT_EQ(pages->current_page()->objectName(), "story/chapter1.txt");
    EXPECT_EQ(pages->stack()->currentIndex(), pages->tab_bar()->currentIndex());

    auto* prologue = qobject_cast<TabInterface*>(pages->find_page("prologue.txt"));
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(prologue->table_page()->table_model()->rowCount(), 6);
    click(node("prologue.txt"));
    EXPECT_EQ(pages->current_page(), prologue) << "the open tab is selected again";

    // The count is checked with no event loop run in between, so the page must be deleted during
    // the close request. `prologue` dangles from then on, which is why the reopened tab is only
    // compared with null.
    QSignalSpy destroyed(prologue, &QObject::destroyed);
    pages->tab_bar()->tabCloseRequested(0);
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(pages->count(), 1);
    click(node("prologue.txt"));
    EXPECT_EQ(pages->count(), 2);
    EXPECT_NE(pages->find_page("prologue.txt"), nullptr);
}

TEST_F(EditViewPageTest, FilesInTheRootNeedNoFolderNodes) {
    std::filesystem::create_directories(dir / "flat");
    std::ofstream(dir / "flat" / "a.txt") << "勇者よ、よくぞ来た！\n";
    std::ofstream(dir / "flat" / "b.txt") << "この先は危険だ。\n";
    open(dir / "flat");
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tree()->topLevelItem(i)->childCount(), 0);
        EXPECT_EQ(tree()->topLevelItem(i)->data(0, NavigationCard::PATH_ROLE).toString(),
                  tree()->topLevelItem(i)->text(0));
    }
}

TEST_F(EditViewPageTest, TellsWhatIsMissingInsteadOfOpeningNothing) {
    open(fixture_project());
    QString seen;
    answer_message(seen);
    page->open_file("gone.txt");
    EXPECT_EQ(seen, "错误|无法从缓存中加载文件: gone.txt");

    // The first answer is used up, so the next box needs its own. No tab is open here, as the
    // failed `open_file` added none.
    answer_message(seen);
    page->page_card()->view_button()->click();
    EXPECT_EQ(seen, "提示|当前没有打开的标签页。");
}

TEST_F(EditViewPageTest, TheViewButtonOpensOneTextViewPerTable) {
    open(fixture_project());
    page->open_file("prologue.txt");
    PageCard* pages = page->page_card();
    pages->view_button()->click();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->current_tab_text(), "View - prologue.txt");
    auto* view = qobject_cast<TextViewPage*>(pages->current_page());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->row_count(), 6);
    // A table page is named by its bare path, so the prefix keeps `find_page("prologue.txt")` from
    // returning the text view.
    EXPECT_TRUE(view->objectName().startsWith("view_"));

    QString seen;
    answer_message(seen);
    pages->view_button()->click();
    EXPECT_EQ(seen, "提示|请在原始数据表格标签页上执行此操作。");

    // The view is the current tab, so the table has to be selected first. The button then finds
    // the existing view and selects it, leaving two tabs.
    page->open_file("prologue.txt");
    pages->view_button()->click();
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->current_page(), view);
}

TEST_F(EditViewPageTest, BackOnlyWhileIdleAndTheArrowSwapsTheDashboardIn) {
    open(fixture_project());
    BottomCommandBar* bar = page->bottom_bar();
    EXPECT_EQ(bar->project_label()->text(), qs(cache.project()->project_name()));
    EXPECT_FALSE(bar->is_continue_enabled()) << "a new project has nothing to continue";

    bar->arrow_button()->click();
    EXPECT_TRUE(page->is_dashboard_shown());
    bar->arrow_button()->click();
    EXPECT_FALSE(page->is_dashboard_shown());

    // No task really runs; the status alone must hold the back button.
    Base::work_status.store(Status::TASKING);
    bar->back_button()->click();
    EXPECT_FALSE(page->is_start_page_shown());
    Base::work_status.store(Status::IDLE);
    bar->back_button()->click();
    EXPECT_TRUE(page->is_start_page_shown());
}

TEST_F(EditViewPageTest, ANewProjectClosesTheTabsOfTheOldOne) {
    open(fixture_project());
    page->open_file("prologue.txt");
    std::filesystem::create_directories(dir / "other");
    // The same file name is used on purpose: a tab that was kept because its path still exists in
    // the new project would fail the count below.
    std::ofstream(dir / "other" / "prologue.txt") << "別の話。\n";
    open(dir / "other");
    EXPECT_EQ(page->page_card()->count(), 0);
}

TEST_F(EditViewPageTest, OpenTablesFollowAProjectReloadedForAContinuedTask) {
    open(fixture_project());
    page->open_file("story/chapter1.txt");
    page->open_file("prologue.txt");
    PageCard* pages = page->page_card();
    QWidget* before = pages->find_page("prologue.txt");

    // What the cache manager does for a continued task: the project is read back from disk;
    // the task's first update follows.
    auto reloaded = parts.reader().read_files("Txt", fixture_project(), "");
    // The text is set before the project reaches the cache, so it can appear in the table only if
    // the table is rebuilt on the reloaded items.
    reloaded->get_file("prologue.txt")->items().front()->set_translated_text("from the cache");
    cache.load_from_project(reloaded);
    EventBus::instance().emit(Event::TASK_UPDATE, {{"line", 0}, {"total_line", 15}});
    QCoreApplication::processEvents();

    ASSERT_EQ(pages->count(), 2);
    auto* after = qobject_cast<TabInterface*>(pages->find_page("prologue.txt"));
    ASSERT_NE(after, nullptr);
    // `before` may already be deleted, so only its address is compared.
    EXPECT_NE(after, before);
    EXPECT_EQ(pages->current_page(), after) << "the selection stays";
    EXPECT_EQ(pages->tab_bar()->tabText(1), "prologue.txt");
    EXPECT_EQ(after->table_page()->table_model()->cell_text(0, FileTableModel::TRANSLATION),
              "from the cache");
}

TEST_F(EditViewPageTest, TheContinueCheckOffersOnlyAnUnfinishedTask) {
    open(fixture_project());
    BottomCommandBar* bar = page->bottom_bar();
    QSignalSpy done(page, &EditViewPage::continue_check_done);
    const auto check = [&] {
        done.clear();
        page->run_continue_check();
        return done.wait(5000);
    };

    // With 120 of 120 lines done the start page still offers its card, but the bar's button stays
    // off. The next case, 30 of 120, turns the button on.
    write_statistics({{"total_line", 120}, {"line", 120}, {"project_name", "demo"}});
    ASSERT_TRUE(check());
    EXPECT_TRUE(continue_card_shown());
    EXPECT_EQ(page->startup_page()->continue_card()->project_label()->text(), "项目: demo");
    EXPECT_FALSE(bar->is_continue_enabled()) << "a finished task leaves the button as it was";

    write_statistics({{"total_line", 120}, {"line", 30}, {"project_name", "demo"}});
    ASSERT_TRUE(check());
    EXPECT_TRUE(bar->is_continue_enabled());

    // The file still says 30 of 120, so it is the status alone that hides the card and disables
    // the button. The check still reports that it is done.
    Base::work_status.store(Status::TASKING);
    ASSERT_TRUE(check());
    EXPECT_FALSE(continue_card_shown());
    EXPECT_FALSE(bar->is_continue_enabled());

    Base::work_status.store(Status::IDLE);
    std::filesystem::remove_all(dir / "output");
    // Called directly, not through `check()`, because here the signal must stay away and a shorter
    // wait is enough to show it.
    page->run_continue_check();
    EXPECT_FALSE(done.wait(300)) << "without statistics nothing changes";

    // After a task the bar asks for the check.
    write_statistics({{"total_line", 10}, {"line", 3}, {"project_name", "demo"}});
    done.clear();
    EventBus::instance().emit(Event::TASK_CONTINUE_CHECK);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(bar->is_continue_enabled());
}
