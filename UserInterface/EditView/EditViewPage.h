#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "Base/Base.h"
#include "ModuleFolders/ProjectSession/StoredTask.h"

class QSplitter;
class QStackedWidget;

namespace lirane {
class CacheManager;
class CacheProject;
class ProjectSession;
} // namespace lirane

namespace lirane::ui {

class BottomCommandBar;
class MonitoringPage;
class NavigationCard;
class PageCard;
class StartupPage;

// The fixed waits of the project page; tests shorten them.
struct EditViewTimings {
    // Before the continue check looks, so a save that has just been asked for can land.
    std::chrono::milliseconds continue_check_delay{500};
    // The first pause between attempts at reading the statistics file.
    std::chrono::milliseconds statistics_retry_delay{100};
};

// The page where the user works on a project: first the start page, then the editing view
// (the file tree on the left, tabs of opened files on the right) or, behind the arrow, the
// monitoring dashboard, above the bottom command bar that runs the tasks. The continue check
// looks at the output folder's statistics whenever the page is shown and after every task,
// and offers to continue an unfinished one.
class EditViewPage : public QWidget, public Base {
    Q_OBJECT
public:
    EditViewPage(ProjectSession& session, QWidget* parent = nullptr, EditViewTimings timings = {});
    ~EditViewPage() override;

    // What the start page reports after a load: shows the project in the editing view.
    void open_project(const QString& project_name, const QString& mode);
    // Selects the file's tab, opening it first when needed.
    void open_file(const QString& storage_path);
    // Opens (or selects) the text view of the current file tab.
    void view_current_tab();
    // Starts the continue check on its thread; continue_check_done follows on this thread.
    void run_continue_check();

    // Which face is shown: the start page or the editing area.
    bool is_start_page_shown() const;
    bool is_dashboard_shown() const;

    StartupPage* startup_page() const { return startup_; }
    BottomCommandBar* bottom_bar() const { return bottom_bar_; }
    NavigationCard* navigation_card() const { return navigation_; }
    PageCard* page_card() const { return pages_; }
    MonitoringPage* monitoring_page() const { return monitoring_; }

Q_SIGNALS:
    // The continue check has reported (and the page has acted on it).
    void continue_check_done();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply_continue_check(bool idle, const std::optional<StoredTask>& task);
    void show_start_page();
    void close_all_tabs();
    // A continued task works on the project reloaded from its cache: open tables are rebuilt
    // on the new items so what they show and what they edit is the project in use.
    void reopen_stale_tabs();
    // Redraws the open table with the texts the task has written into its items.
    void refresh_current_table();
    void show_message(const QString& title, const QString& content);

    ProjectSession& session_;
    CacheManager& cache_manager_;
    const EditViewTimings timings_;
    QStackedWidget* top_stack_;
    StartupPage* startup_;
    QStackedWidget* work_stack_;
    QSplitter* editing_view_;
    NavigationCard* navigation_;
    PageCard* pages_;
    MonitoringPage* monitoring_;
    BottomCommandBar* bottom_bar_;
    // The project whose items the open tables show.
    std::weak_ptr<CacheProject> tabs_project_;
    QTimer table_refresh_;
    std::jthread continue_check_;
};

} // namespace lirane::ui
