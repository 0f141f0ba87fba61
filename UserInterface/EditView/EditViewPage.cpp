/*
 * Builds the project page as two nested stacks and keeps its tables in step with the cached
 * project. A load reported by the start page goes through open_project, which clears the tabs,
 * fills the file tree and turns to the working side; a click in the tree then opens a tab on that
 * file's items. Task updates rebuild tabs whose project was replaced and schedule a throttled
 * redraw. The continue check waits and reads on its own thread, then hands its result back to this
 * object's thread, where the widgets are changed.
 */
#include "UserInterface/EditView/EditViewPage.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>

#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "UserInterface/EditView/BottomCommandBar.h"
#include "UserInterface/EditView/MonitoringPage.h"
#include "UserInterface/EditView/NavigationCard.h"
#include "UserInterface/EditView/PageCard.h"
#include "UserInterface/EditView/StartupPage.h"
#include "UserInterface/Table/BasicTablePage.h"
#include "UserInterface/Table/FileTableModel.h"
#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TabInterface.h"
#include "UserInterface/Table/TextViewPage.h"
#include "UserInterface/Widget/ActionCard.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int TABLE_REFRESH_MS = 250;

QString seconds_now() {
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

} // namespace

// The session is kept by reference, so it must outlive the page. Widgets made here without a
// parent get one when they are added to a stack, splitter or layout.
EditViewPage::EditViewPage(ProjectSession& session, QWidget* parent, EditViewTimings timings)
    : QWidget(parent), session_(session), cache_manager_(session.cache_manager()),
      timings_(timings), top_stack_(new QStackedWidget(this)),
      startup_(new StartupPage(session.file_reader().get_support_project_types(), session)),
      work_stack_(new QStackedWidget), editing_view_(new QSplitter(Qt::Horizontal)),
      navigation_(new NavigationCard), pages_(new PageCard), monitoring_(new MonitoringPage),
      bottom_bar_(new BottomCommandBar) {
    setObjectName("edit_view_page");

    // The editing view: file tree and tabs side by side; the handle only moves, it is not seen.
    editing_view_->setObjectName("editing_view");
    // Without this the user could drag the handle until the tree or the tabs vanish.
    editing_view_->setChildrenCollapsible(false);
    editing_view_->setHandleWidth(8);
    editing_view_->addWidget(navigation_);
    editing_view_->addWidget(pages_);
    editing_view_->setStretchFactor(0, 1);
    editing_view_->setStretchFactor(1, 9);
    navigation_->setMinimumWidth(200);

    auto* editing_area = new QWidget;
    auto* editing_layout = new QVBoxLayout(editing_area);
    editing_layout->setContentsMargins(12, 12, 12, 0);
    editing_layout->addWidget(editing_view_);
    // The order of adding fixes the indices used by the dashboard toggle: 0 is the editing view, 1
    // the dashboard.
    work_stack_->addWidget(editing_area);
    work_stack_->addWidget(monitoring_);

    auto* main_interface = new QWidget;
    auto* main_layout = new QVBoxLayout(main_interface);
    main_layout->setContentsMargins(0, 0, 0, 0);
    main_layout->setSpacing(0);
    main_layout->addWidget(work_stack_, 1);
    main_layout->addWidget(bottom_bar_);

    // Index 0 is the start page and index 1 the working side, which open_project selects by
    // number.
    top_stack_->addWidget(startup_);
    top_stack_->addWidget(main_interface);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top_stack_);

    connect(startup_, &StartupPage::folder_selected, this, &EditViewPage::open_project);
    connect(navigation_, &NavigationCard::file_clicked, this, &EditViewPage::open_file);
    connect(pages_, &PageCard::view_requested, this, &EditViewPage::view_current_tab);
    connect(bottom_bar_, &BottomCommandBar::back_requested, this, [this] {
        // Going back is ignored unless the state is idle, so the stop command stays in reach while
        // a task runs.
        if (work_status.load() == Status::IDLE)
            show_start_page();
    });
    connect(bottom_bar_, &BottomCommandBar::dashboard_toggled, this,
            [this](bool dashboard) { work_stack_->setCurrentIndex(dashboard ? 1 : 0); });

    table_refresh_.setSingleShot(true);
    table_refresh_.setInterval(TABLE_REFRESH_MS);
    connect(&table_refresh_, &QTimer::timeout, this, &EditViewPage::refresh_current_table);

    subscribe(Event::TASK_CONTINUE_CHECK, [this](Event, const Json&) { run_continue_check(); });
    // A continued task may have reloaded the project from its cache before its first update;
    // looking at every update keeps this page independent of the order of handlers.
    const auto refresh_soon = [this](Event, const Json&) {
        reopen_stale_tabs();
        // A running timer is left alone: restarting it on each update could put the redraw off for
        // as long as updates keep coming. Updates at 0, 100 and 200 ms lead to one redraw at about
        // 250 ms.
        if (!table_refresh_.isActive())
            table_refresh_.start();
    };
    subscribe(Event::TASK_UPDATE, refresh_soon);
    subscribe(Event::TASK_STOP_DONE, refresh_soon);
}

EditViewPage::~EditViewPage() {
    // The check's thread uses members of this page, so it has to end before they are destroyed.
    // The stop request cuts its initial wait short; a read already under way is waited for.
    continue_check_.request_stop();
    if (continue_check_.joinable())
        continue_check_.join();
}

bool EditViewPage::is_start_page_shown() const {
    return top_stack_->currentWidget() == startup_;
}

bool EditViewPage::is_dashboard_shown() const {
    return work_stack_->currentWidget() == monitoring_;
}

void EditViewPage::show_start_page() {
    top_stack_->setCurrentWidget(startup_);
}

void EditViewPage::open_project(const QString& project_name, const QString& mode) {
    // Tabs of the project loaded before would show and edit items that are no longer current.
    close_all_tabs();
    navigation_->set_file_hierarchy(cache_manager_.get_file_hierarchy());
    bottom_bar_->set_project_name(project_name);
    bottom_bar_->set_continue_enabled(mode == StartupPage::MODE_CONTINUE);
    tabs_project_ = cache_manager_.project();
    top_stack_->setCurrentIndex(1);
}

void EditViewPage::close_all_tabs() {
    while (pages_->count() > 0)
        pages_->close_tab(pages_->count() - 1);
}

void EditViewPage::open_file(const QString& storage_path) {
    // The storage path is the page's key, so a second click on a file selects its tab and creates
    // no duplicate.
    if (QWidget* page = pages_->find_page(storage_path)) {
        pages_->select_page(page);
        return;
    }
    const auto project = cache_manager_.project();
    // A missing project and an unknown path both end up as a null file and share one message.
    const auto file = project ? project->get_file(ss(storage_path)) : nullptr;
    if (!file) {
        show_message(tr_ui("错误"), tr_ui("无法从缓存中加载文件: {}").replace("{}", storage_path));
        return;
    }
    const QString name = qs(file->file_name());
    pages_->add_page(new TabInterface(name, storage_path, file->items(), cache_manager_),
                     storage_path, name);
    tabs_project_ = project;
}

// Compares the cache's current project with the one the tabs were built on and, when they differ,
// rebuilds each file tab in place from the new items. Pages that are not file tabs, such as text
// views, are left as they are.
void EditViewPage::reopen_stale_tabs() {
    const auto project = cache_manager_.project();
    // An expired weak pointer locks to null, which cannot equal a live project, so tabs of a
    // project already freed are rebuilt too.
    if (!project || project == tabs_project_.lock())
        return;
    tabs_project_ = project;
    for (int i = 0; i < pages_->count(); ++i) {
        const auto* tab = qobject_cast<TabInterface*>(pages_->stack()->widget(i));
        if (!tab)
            continue;
        const auto file = project->get_file(ss(tab->file_path()));
        if (file) {
            pages_->replace_page(i, new TabInterface(tab->tab_name(), tab->file_path(),
                                                     file->items(), cache_manager_));
        } else {
            // The new project lacks this file. Closing tab 1 of 0 to 2 moves tab 2 to index 1, so
            // the index steps back and the loop looks at 1 again.
            pages_->close_tab(i--);
        }
    }
}

void EditViewPage::refresh_current_table() {
    auto* tab = qobject_cast<TabInterface*>(pages_->current_page());
    if (!tab || !tab->table_page())
        return;
    QAbstractItemModel* model = tab->table_page()->table_model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    // The cells read their items when drawn; telling the view that the texts changed makes it
    // redraw and fit the rows in view to their new lengths.
    Q_EMIT model->dataChanged(model->index(0, FileTableModel::SOURCE),
                              model->index(rows - 1, FileTableModel::POLISH));
}

void EditViewPage::view_current_tab() {
    QWidget* current = pages_->current_page();
    if (!current) {
        show_message(tr_ui("提示"), tr_ui("当前没有打开的标签页。"));
        return;
    }
    auto* tab = qobject_cast<TabInterface*>(current);
    if (!tab) {
        show_message(tr_ui("提示"), tr_ui("请在原始数据表格标签页上执行此操作。"));
        return;
    }
    const QString text = "View - " + pages_->current_tab_text();
    if (QWidget* page = pages_->find_page_by_text(text)) {
        pages_->select_page(page);
        return;
    }
    pages_->add_page(new TextViewPage(tab->table_page()->text_view_rows()), "view_" + seconds_now(),
                     text);
}

void EditViewPage::show_message(const QString& title, const QString& content) {
    MessageBox box(title, content, window());
    box.set_yes_text(tr_ui("确认"));
    box.hide_cancel_button();
    box.exec();
}

void EditViewPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    run_continue_check();
}

void EditViewPage::run_continue_check() {
    // One check exists at a time. A check still waiting out its delay wakes and ends at once; one
    // already reading runs to its end while the caller waits here.
    continue_check_.request_stop();
    if (continue_check_.joinable())
        continue_check_.join();
    continue_check_ = std::jthread([this](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // A sleep that a stop request can interrupt: the predicate is constantly false, so stray
        // wake-ups do not count and the wait ends on the stop or after the delay.
        wake.wait_for(lock, stop, timings_.continue_check_delay, [] { return false; });
        if (stop.stop_requested())
            return;
        const bool idle = work_status.load() == Status::IDLE;
        std::optional<StoredTask> task;
        if (idle) {
            task = session_.stored_task(timings_.statistics_retry_delay);
            // No statistics to go by: nothing changes.
            if (!task)
                return;
        }
        // Widgets must be touched on their own thread, so the result travels as a queued call. It
        // copies idle and task because the thread's locals may be gone by then. When other work is
        // running, task is empty and the report still goes out, to withdraw the continue offers.
        QMetaObject::invokeMethod(
            this, [this, idle, task] { apply_continue_check(idle, task); }, Qt::QueuedConnection);
    });
}

void EditViewPage::apply_continue_check(bool idle, const std::optional<StoredTask>& task) {
    // A task may have started since the check looked.
    idle = idle && work_status.load() == Status::IDLE;
    // Nothing to continue: something is running, or no stored task exists. Both offers are
    // withdrawn.
    if (!idle || !task || !task->exists) {
        startup_->show_continue_button(false);
        bottom_bar_->set_continue_enabled(false);
    } else {
        startup_->show_continue_button(true);
        startup_->continue_card()->set_project_name(qs(task->project_name));
        if (task->unfinished)
            bottom_bar_->set_continue_enabled(true);
    }
    Q_EMIT continue_check_done();
}

} // namespace lirane::ui
