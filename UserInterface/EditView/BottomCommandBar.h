#pragma once

#include <QTime>
#include <QTimer>
#include <QWidget>

#include "Base/Base.h"
#include "Base/TaskType.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace lirane::ui {

class CommandBar;
class SplitButton;

// The command row under the project page: back to the start page, the project's name and
// progress, and the task commands (start in the chosen mode, continue, stop, a timed start,
// export) with the arrow that swaps the editing view for the dashboard. While a task runs it
// ticks TASK_UPDATE once a second so the dashboard's clocks move between results.
class BottomCommandBar : public QWidget, public Base {
    Q_OBJECT
public:
    static constexpr int REFRESH_INTERVAL_MS = 1000;
    static constexpr int MINIMUM_SCHEDULE_DELAY_MS = 5000;

    explicit BottomCommandBar(QWidget* parent = nullptr);

    void set_project_name(const QString& name);
    void set_continue_enabled(bool enabled);
    bool is_continue_enabled() const;

    TaskType current_mode() const { return mode_; }
    // What the mode menu does: the start button then starts this kind of task.
    void set_mode(TaskType mode);

    // Starts a task at that time of day (tomorrow when it has passed today). Refused, with a
    // message, when it is less than five seconds away.
    bool schedule_start(const QTime& time);
    bool is_scheduled() const { return schedule_timer_.isActive(); }
    // Milliseconds until the scheduled start (negative when none is scheduled).
    int schedule_remaining_ms() const { return schedule_timer_.remainingTime(); }

    QPushButton* back_button() const { return back_; }
    QLabel* project_label() const { return project_name_; }
    QLabel* progress_label() const { return progress_text_; }
    QProgressBar* progress_bar() const { return progress_bar_; }
    SplitButton* start_button() const { return start_; }
    QAction* translate_mode_action() const { return translate_mode_; }
    QAction* polish_mode_action() const { return polish_mode_; }
    QAction* continue_action() const { return continue_; }
    QAction* stop_action() const { return stop_; }
    QAction* schedule_action() const { return schedule_; }
    QAction* export_action() const { return export_; }
    QToolButton* arrow_button() const { return arrow_; }
    bool is_refreshing() const { return refresh_timer_.isActive(); }
    // The timer of a scheduled start, so tests can make it fire now.
    QTimer* schedule_timer() { return &schedule_timer_; }

Q_SIGNALS:
    void back_requested();
    // The arrow was toggled: true shows the dashboard, false the editing view.
    void dashboard_toggled(bool dashboard);

private:
    void on_start_clicked();
    void on_continue_clicked();
    void on_stop_clicked();
    void on_schedule_clicked();
    void on_export_clicked();
    void on_scheduled_time_reached();
    // Emits TASK_START and puts the buttons into their running state; false when other
    // work is running.
    bool begin_task(bool continuing);
    void cancel_schedule();
    void on_task_update(const Json& payload);
    void on_task_stop_done();

    TaskType mode_ = TaskType::TRANSLATION;
    QPushButton* back_;
    QLabel* project_name_;
    QLabel* progress_text_;
    QProgressBar* progress_bar_;
    SplitButton* start_;
    QAction* translate_mode_;
    QAction* polish_mode_;
    CommandBar* commands_;
    QAction* continue_;
    QAction* stop_;
    QAction* schedule_;
    QAction* export_;
    QToolButton* arrow_;
    QTimer refresh_timer_;
    QTimer schedule_timer_;
};

} // namespace lirane::ui
