#pragma once

#include <QWidget>
#include <functional>

#include "Base/Base.h"

namespace lirane::ui {

class CombinedLineCard;
class DashboardCard;
class ProgressRingCard;
class WaveformCard;

// The dashboard of a running task: lines done and left, elapsed and remaining time, tokens,
// live workers, overall progress, a waveform of the output speed, the average speed and the
// share of successful requests. It is fed only by events: the statistics of TASK_UPDATE, the
// bottom bar's empty ticks and TASK_COMPLETED.
class MonitoringPage : public QWidget, public Base {
    Q_OBJECT
public:
    // How many pool workers are alive; by default the threads named "translator...".
    using WorkerCounter = std::function<int()>;

    explicit MonitoringPage(QWidget* parent = nullptr, WorkerCounter worker_counter = {});

    CombinedLineCard* lines_card() const { return lines_; }
    DashboardCard* elapsed_card() const { return elapsed_; }
    DashboardCard* remaining_card() const { return remaining_; }
    DashboardCard* tokens_card() const { return tokens_; }
    DashboardCard* workers_card() const { return workers_; }
    ProgressRingCard* progress_card() const { return progress_; }
    WaveformCard* waveform_card() const { return waveform_; }
    DashboardCard* speed_card() const { return speed_; }
    DashboardCard* stability_card() const { return stability_; }

private:
    // The last figures received; a payload replaces a group only when it has all its keys.
    struct Stored {
        double start_time = 0;
        long long line = 0;
        long long total_line = 0;
        long long token = 0;
        long long total_completion_tokens = 0;
        long long total_requests = 0;
        long long error_requests = 0;
    };

    void on_event(const Json& payload);
    void store(const Json& payload);
    double elapsed_seconds() const;
    void show_time();
    void show_lines();
    void show_tokens();
    void show_stability();
    void show_workers();
    void show_progress();

    WorkerCounter worker_counter_;
    Stored stored_;
    CombinedLineCard* lines_;
    DashboardCard* elapsed_;
    DashboardCard* remaining_;
    DashboardCard* tokens_;
    DashboardCard* workers_;
    ProgressRingCard* progress_;
    WaveformCard* waveform_;
    DashboardCard* speed_;
    DashboardCard* stability_;
};

} // namespace lirane::ui
