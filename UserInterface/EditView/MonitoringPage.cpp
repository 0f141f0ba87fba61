/*
 * Shows a running task's figures on cards, fed by the update and completion events. While a task
 * runs or is stopping, each event is first merged into the stored figures, and the time, line,
 * token and stability cards are then worked out from those, so a payload may carry just some of
 * the fields. The worker and progress cards are refreshed on every event, running or not; the
 * others keep their last figures once the task has ended.
 */
#include "UserInterface/EditView/MonitoringPage.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ModuleFolders/Cache/CacheProjectStatistics.h"
#include "UserInterface/EditView/LiveThreads.h"
#include "UserInterface/EditView/MonitorFormat.h"
#include "UserInterface/Widget/CombinedLineCard.h"
#include "UserInterface/Widget/DashboardCard.h"
#include "UserInterface/Widget/FlowLayout.h"
#include "UserInterface/Widget/ProgressRingCard.h"
#include "UserInterface/Widget/Theme.h"
#include "UserInterface/Widget/WaveformCard.h"

namespace lirane::ui {

namespace {

constexpr QSize SQUARE{204, 204};
// The ring counts in hundredths of a percent, so 25.5% is 2550.
constexpr int RING_MAXIMUM = 10000;

bool has_all(const Json& payload, std::initializer_list<const char*> keys) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const char* key) { return payload.contains(key); });
}

// The key must be present, so callers check first; a value that is not a number, such as null,
// reads as zero.
template <class T>
T number(const Json& payload, const char* key) {
    const Json& value = payload.at(key);
    return value.is_number() ? value.get<T>() : T{};
}

// A stopping task counts as running, so its figures go on being updated until the state changes.
bool task_running() {
    const Status status = Base::work_status.load();
    return status == Status::TASKING || status == Status::STOPING;
}

} // namespace

MonitoringPage::MonitoringPage(QWidget* parent, WorkerCounter worker_counter)
    : QWidget(parent), worker_counter_(std::move(worker_counter)) {
    // Without a counter from the caller, live threads whose names begin with "translator" are
    // counted.
    if (!worker_counter_)
        worker_counter_ = [] { return count_live_threads("translator"); };

    lines_ = new CombinedLineCard(tr_ui("行数统计"), {}, tr_ui("已完成"), tr_ui("剩余"), "0", "0",
                                  "Line", "Line");
    lines_->setFixedSize(416, 204);
    elapsed_ = new DashboardCard(tr_ui("累计时间"), "Time", {});
    remaining_ = new DashboardCard(tr_ui("剩余时间"), "Time", {});
    tokens_ = new DashboardCard(tr_ui("累计消耗"), "Token", {});
    workers_ = new DashboardCard(tr_ui("实时任务数"), "0", {});
    progress_ = new ProgressRingCard(tr_ui("任务进度"), {}, 0, RING_MAXIMUM, 0, 8, {140, 140});
    progress_->set_format(tr_ui("无任务"));
    waveform_ = new WaveformCard(tr_ui("波形图"));
    waveform_->set_draw_grid(false);
    waveform_->setFixedSize(633, 204);
    speed_ = new DashboardCard(tr_ui("平均速度"), "T/S", {});
    stability_ = new DashboardCard(tr_ui("任务稳定性"), "%", {});
    for (QWidget* card : {static_cast<QWidget*>(elapsed_), static_cast<QWidget*>(remaining_),
                          static_cast<QWidget*>(tokens_), static_cast<QWidget*>(workers_),
                          static_cast<QWidget*>(progress_), static_cast<QWidget*>(speed_),
                          static_cast<QWidget*>(stability_)})
        card->setFixedSize(SQUARE);

    // The cards flow onto as many rows as the width needs; a short window scrolls.
    auto* content = new QWidget;
    auto* flow = new FlowLayout(content, 8);
    flow->setContentsMargins(24, 24, 24, 24);
    for (QWidget* card : {static_cast<QWidget*>(lines_), static_cast<QWidget*>(elapsed_),
                          static_cast<QWidget*>(remaining_), static_cast<QWidget*>(tokens_),
                          static_cast<QWidget*>(workers_), static_cast<QWidget*>(progress_),
                          static_cast<QWidget*>(waveform_), static_cast<QWidget*>(speed_),
                          static_cast<QWidget*>(stability_)})
        flow->addWidget(card);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Gives the workers card a figure before the first event.
    show_workers();
    subscribe(Event::TASK_UPDATE, [this](Event, const Json& payload) { on_event(payload); });
    subscribe(Event::TASK_COMPLETED, [this](Event, const Json& payload) { on_event(payload); });
}

void MonitoringPage::on_event(const Json& payload) {
    if (task_running()) {
        // Storing has to come first, since the cards read stored_ and not the payload.
        store(payload);
        show_time();
        show_lines();
        show_tokens();
        show_stability();
    }
    show_workers();
    show_progress();
}

void MonitoringPage::store(const Json& payload) {
    if (!payload.is_object())
        return;
    if (payload.contains("start_time"))
        stored_.start_time = number<double>(payload, "start_time");
    // Fields that are used together are taken together: a payload with "line" but no "total_line"
    // changes neither, which keeps a ratio from mixing an old value with a new one.
    if (has_all(payload, {"line", "total_line"})) {
        stored_.line = number<long long>(payload, "line");
        stored_.total_line = number<long long>(payload, "total_line");
    }
    if (has_all(payload, {"token", "total_completion_tokens"})) {
        stored_.token = number<long long>(payload, "token");
        stored_.total_completion_tokens = number<long long>(payload, "total_completion_tokens");
    }
    if (has_all(payload, {"total_requests", "error_requests"})) {
        stored_.total_requests = number<long long>(payload, "total_requests");
        stored_.error_requests = number<long long>(payload, "error_requests");
    }
}

double MonitoringPage::elapsed_seconds() const {
    // Zero until a start time is known. The result below is also held at zero in case the clock
    // reads earlier than the start.
    if (stored_.start_time == 0)
        return 0;
    return std::max(0.0, std::trunc(CacheProjectStatistics::now() - stored_.start_time));
}

void MonitoringPage::show_time() {
    const double elapsed = elapsed_seconds();
    // Assumes that the lines left take as long on average as those done. After 120 s with 300 of
    // 900 lines done, 120 / 300 * 600 = 240 s, shown as "4.00" and "M". With no line done the
    // divisor is 1, which avoids a division by zero.
    const auto left = static_cast<double>(std::max(0LL, stored_.total_line - stored_.line));
    const double remaining =
        std::trunc(elapsed / static_cast<double>(std::max(1LL, stored_.line)) * left);
    const Figure elapsed_figure = format_duration(elapsed);
    elapsed_->set_value(elapsed_figure.value);
    elapsed_->set_unit(elapsed_figure.unit);
    const Figure remaining_figure = format_duration(remaining);
    remaining_->set_value(remaining_figure.value);
    remaining_->set_unit(remaining_figure.unit);
}

void MonitoringPage::show_lines() {
    const Figure done = format_count(static_cast<double>(stored_.line), "Line");
    const Figure left =
        format_count(static_cast<double>(std::max(0LL, stored_.total_line - stored_.line)), "Line");
    lines_->set_left_data(done.value, done.unit);
    lines_->set_right_data(left.value, left.unit);
}

void MonitoringPage::show_tokens() {
    const Figure tokens = format_count(static_cast<double>(stored_.token), "Token");
    tokens_->set_value(tokens.value);
    tokens_->set_unit(tokens.unit);

    // The speed is an average over the whole elapsed time, not a recent window. At least one
    // second is assumed, so the first moments do not divide by zero.
    const double seconds = std::max(1.0, elapsed_seconds());
    const double speed = static_cast<double>(stored_.total_completion_tokens) / seconds;
    // Each event handled while running adds a point, so the curve's spacing follows the events and
    // not the clock.
    waveform_->add_value(speed);
    if (speed < 1000) {
        speed_->set_value(QString::number(speed, 'f', 2));
        speed_->set_unit("T/S");
    } else {
        speed_->set_value(QString::number(speed / 1000, 'f', 2));
        speed_->set_unit("KT/S");
    }
}

void MonitoringPage::show_stability() {
    // 50 requests with 2 errors give 48 / 50 * 100 = 96.00. Before the first request the share is
    // 0, as there is nothing to divide by.
    const double share =
        stored_.total_requests == 0
            ? 0.0
            : static_cast<double>(stored_.total_requests - stored_.error_requests) /
                  static_cast<double>(stored_.total_requests) * 100;
    stability_->set_value(QString::number(share, 'f', 2));
    stability_->set_unit("%");
}

void MonitoringPage::show_workers() {
    const Figure workers = format_count(worker_counter_(), "Task", false);
    workers_->set_value(workers.value);
    workers_->set_unit(workers.unit);
}

void MonitoringPage::show_progress() {
    // Read once, so that the branch below and the label agree even if the state changes meanwhile.
    const Status status = work_status.load();
    if (status != Status::TASKING && status != Status::STOPING) {
        progress_->set_value(0);
        progress_->set_format(tr_ui("无任务"));
        return;
    }
    // 250 of 1000 lines give 0.25: the ring is set to 2500 and the label reads 25.00%. A total of
    // 0 is replaced by 1 as the divisor.
    const double progress =
        static_cast<double>(stored_.line) / static_cast<double>(std::max(1LL, stored_.total_line));
    progress_->set_value(static_cast<int>(progress * RING_MAXIMUM));
    progress_->set_format(tr_ui(status == Status::STOPING ? "停止中" : "任务中") + "\n" +
                          QString::number(progress * 100, 'f', 2) + "%");
}

} // namespace lirane::ui
