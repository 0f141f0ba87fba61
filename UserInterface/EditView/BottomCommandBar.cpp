/*
 * Starts, continues, stops and schedules a translation or polishing task from one row of controls.
 * Start, continue and the timer all go through begin_task(), which claims the shared work status
 * and emits TASK_START. Stopping only emits TASK_STOP; the status is given back when
 * TASK_STOP_DONE arrives, and until then no further start succeeds. While a task runs, a timer
 * emits TASK_UPDATE, and payloads with line counts on that same event feed the progress display.
 */
#include "UserInterface/EditView/BottomCommandBar.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "UserInterface/EditView/ScheduledDialogPage.h"
#include "UserInterface/Widget/CommandBar.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/SplitButton.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// 86,400,000, which fits the int that QTime and QTimer work with.
constexpr int DAY_MS = 24 * 60 * 60 * 1000;

bool confirm(QWidget* over, const QString& question) {
    MessageBox box("Warning", question + "  ... ？", over);
    box.set_yes_text(tr_ui("确认"));
    box.set_cancel_text(tr_ui("取消"));
    return box.exec_confirmed();
}

} // namespace

BottomCommandBar::BottomCommandBar(QWidget* parent)
    : QWidget(parent), back_(new QPushButton(fluent_icon(FluentIcon::RETURN), tr_ui("返回"), this)),
      project_name_(new QLabel("project_name", this)), progress_text_(new QLabel("NA", this)),
      progress_bar_(new QProgressBar(this)), start_(new SplitButton(tr_ui("开始翻译"), this)),
      translate_mode_(new QAction(fluent_icon(FluentIcon::PLAY), tr_ui("开始翻译"), this)),
      polish_mode_(new QAction(fluent_icon(FluentIcon::BRUSH), tr_ui("开始润色"), this)),
      commands_(new CommandBar(this)),
      continue_(new QAction(fluent_icon(FluentIcon::SYNC), tr_ui("继续"), this)),
      stop_(new QAction(fluent_icon(FluentIcon::STOP), tr_ui("停止"), this)),
      schedule_(new QAction(fluent_icon(FluentIcon::TIMER), tr_ui("定时"), this)),
      export_(new QAction(fluent_icon(FluentIcon::SHARE), tr_ui("导出"), this)),
      arrow_(new QToolButton(this)) {
    setObjectName("bottom_command_bar");
    setFixedHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(12);

    back_->setFlat(true);
    project_name_->setFixedWidth(200);
    progress_bar_->setRange(0, 100);
    progress_bar_->setValue(0);
    progress_bar_->setTextVisible(false);
    // It gives way before the commands do, so the stop button stays in sight in a narrow
    // window; with room it grows to 400 pixels and beyond.
    progress_bar_->setMinimumWidth(120);

    start_->set_icon(fluent_icon(FluentIcon::PLAY));
    auto* modes = new QMenu(start_);
    modes->addAction(translate_mode_);
    modes->addAction(polish_mode_);
    start_->set_menu(modes);

    // set_continue_enabled() unlocks the first, begin_task() the second.
    continue_->setEnabled(false);
    stop_->setEnabled(false);
    commands_->add_action(continue_);
    commands_->add_action(stop_);
    commands_->add_separator();
    commands_->add_action(schedule_);
    commands_->add_action(export_);

    arrow_->setObjectName("dashboard_arrow_button");
    arrow_->setCheckable(true);
    arrow_->setAutoRaise(true);
    arrow_->setIcon(fluent_icon(FluentIcon::ARROW_UP));
    arrow_->setIconSize(QSize(16, 16));
    arrow_->setFixedSize(34, 34);
    arrow_->setToolTip(tr_ui("切换监控面板"));

    layout->addWidget(back_);
    layout->addWidget(project_name_);
    layout->addWidget(progress_text_);
    layout->addWidget(progress_bar_, 1);
    layout->addWidget(start_);
    layout->addWidget(commands_);
    layout->addWidget(arrow_);

    connect(back_, &QPushButton::clicked, this, &BottomCommandBar::back_requested);
    connect(start_, &SplitButton::clicked, this, &BottomCommandBar::on_start_clicked);
    // A menu entry only switches the mode; the task starts with the button itself.
    connect(translate_mode_, &QAction::triggered, this,
            [this] { set_mode(TaskType::TRANSLATION); });
    connect(polish_mode_, &QAction::triggered, this, [this] { set_mode(TaskType::POLISH); });
    connect(continue_, &QAction::triggered, this, &BottomCommandBar::on_continue_clicked);
    connect(stop_, &QAction::triggered, this, &BottomCommandBar::on_stop_clicked);
    connect(schedule_, &QAction::triggered, this, &BottomCommandBar::on_schedule_clicked);
    connect(export_, &QAction::triggered, this, &BottomCommandBar::on_export_clicked);
    // toggled also fires for setChecked() in code, so a start that opens the dashboard takes the
    // same path as a click.
    connect(arrow_, &QToolButton::toggled, this, [this](bool checked) {
        arrow_->setIcon(fluent_icon(checked ? FluentIcon::ARROW_DOWN : FluentIcon::ARROW_UP));
        Q_EMIT dashboard_toggled(checked);
    });

    refresh_timer_.setInterval(REFRESH_INTERVAL_MS);
    // This event carries no line counts, so on_task_update(), subscribed to it as well, lets it
    // pass.
    connect(&refresh_timer_, &QTimer::timeout, this, [this] { emit(Event::TASK_UPDATE); });
    // A schedule fires once and does not repeat the next day.
    schedule_timer_.setSingleShot(true);
    connect(&schedule_timer_, &QTimer::timeout, this, &BottomCommandBar::on_scheduled_time_reached);

    subscribe(Event::TASK_UPDATE, [this](Event, const Json& payload) { on_task_update(payload); });
    subscribe(Event::TASK_STOP_DONE, [this](Event, const Json&) { on_task_stop_done(); });
    // Stopped timers can neither start a task nor ask for updates once the shutdown is under way.
    subscribe(Event::APP_SHUT_DOWN, [this](Event, const Json&) {
        schedule_timer_.stop();
        refresh_timer_.stop();
    });
}

void BottomCommandBar::set_project_name(const QString& name) {
    project_name_->setText(name);
    project_name_->setToolTip(name);
}

// The enabled state doubles as the record of an unfinished task: on_start_clicked() reads it to
// decide whether to ask first.
void BottomCommandBar::set_continue_enabled(bool enabled) {
    continue_->setEnabled(enabled);
}

bool BottomCommandBar::is_continue_enabled() const {
    return continue_->isEnabled();
}

// begin_task() sends the mode along with TASK_START, so a switch made during a run counts from the
// next start or continue.
void BottomCommandBar::set_mode(TaskType mode) {
    mode_ = mode;
    const bool translating = mode == TaskType::TRANSLATION;
    start_->set_text((translating ? translate_mode_ : polish_mode_)->text());
    start_->set_icon(fluent_icon(translating ? FluentIcon::PLAY : FluentIcon::BRUSH));
    InfoBar::info(tr_ui("模式已切换为"), ": " + tr_ui(translating ? "翻译模式" : "润色模式"),
                  window());
}

void BottomCommandBar::on_start_clicked() {
    // A start by hand drops a pending schedule, even when the question below is then answered with
    // no.
    cancel_schedule();
    // A new task starts the statistics afresh, so an unfinished one would be lost.
    if (continue_->isEnabled() && !confirm(window(), tr_ui("将重置尚未完成的任务")))
        return;
    // A refused start leaves the dashboard as it is.
    if (begin_task(false) && !arrow_->isChecked())
        arrow_->setChecked(true);
}

void BottomCommandBar::on_continue_clicked() {
    cancel_schedule();
    begin_task(true);
}

// Returns false with the buttons and timers untouched when other work holds the status; otherwise
// the claim lasts until on_task_stop_done().
bool BottomCommandBar::begin_task(bool continuing) {
    // Row jobs, API tests and glossary translations hold the work status too; two kinds of
    // work must not change the project at once.
    Status expected = Status::IDLE;
    // Test and claim are one atomic step, so two starters cannot both find IDLE and go on.
    if (!work_status.compare_exchange_strong(expected, Status::TASKING)) {
        InfoBar::warning(tr_ui("提示"), tr_ui("正在执行其他任务，请等待其结束后再开始"), window());
        return false;
    }
    start_->setEnabled(false);
    continue_->setEnabled(false);
    stop_->setEnabled(true);
    emit(Event::TASK_START,
         {{"continue_status", continuing}, {"current_mode", static_cast<int>(mode_)}});
    refresh_timer_.start();
    return true;
}

// Only requests the stop: the start button stays locked and the refresh timer keeps running until
// on_task_stop_done().
void BottomCommandBar::on_stop_clicked() {
    cancel_schedule();
    if (!confirm(window(), tr_ui("是否确定停止任务")))
        return;
    // Stopping waits for the requests under way; asking again would change nothing.
    stop_->setEnabled(false);
    info("正在停止任务 ... ");
    emit(Event::TASK_STOP);
}

void BottomCommandBar::on_task_stop_done() {
    refresh_timer_.stop();
    start_->setEnabled(true);
    stop_->setEnabled(false);
    // Given back before the event goes out, so a handler that looks at the status does not find
    // this task still holding it.
    work_status.store(Status::IDLE);
    // Continue was disabled by begin_task() and is not enabled here; that takes a call to
    // set_continue_enabled().
    emit(Event::TASK_CONTINUE_CHECK);
}

void BottomCommandBar::on_task_update(const Json& payload) {
    // An update without both counts leaves the display as it was.
    if (!payload.is_object() || !payload.contains("line") || !payload.contains("total_line"))
        return;
    const auto line = payload.value("line", 0LL);
    const auto total = payload.value("total_line", 0LL);
    progress_text_->setText(QString("%1/%2").arg(line).arg(total));
    // Integer division rounds down: 45 of 180 lines give 25, and 179 of 180 give 99, so 100
    // appears only when every line is done. A total of zero would divide by zero and shows 0
    // instead.
    progress_bar_->setValue(total == 0 ? 0 : static_cast<int>(line * 100 / total));
}

// Only picks the folder; the export itself is left to whoever handles the event. Cancelling emits
// nothing.
void BottomCommandBar::on_export_clicked() {
    QFileDialog chooser(window(), tr_ui("选择导出目录"), QDir::currentPath());
    chooser.setObjectName("export_folder_chooser");
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // The same chooser everywhere, which tests can also answer.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    emit(Event::TASK_MANUAL_EXPORT, {{"export_path", ss(chooser.selectedFiles().front())}});
}

void BottomCommandBar::on_schedule_clicked() {
    // The same button sets and cancels: a press while a time is pending drops it without opening
    // the dialog.
    if (is_scheduled()) {
        cancel_schedule();
        InfoBar::info({}, tr_ui("定时任务已取消") + "  ... ", window());
        return;
    }
    ScheduledDialogPage dialog(window(), tr_ui("定时任务"));
    if (dialog.exec() == QDialog::Accepted)
        schedule_start(dialog.get_scheduled_time());
}

bool BottomCommandBar::schedule_start(const QTime& time) {
    // Negative when the time has already passed today, which then means tomorrow: at 23:00, a
    // choice of 01:00 gives -79,200,000, and the added day makes it 7,200,000, two hours ahead.
    int delay = QTime::currentTime().msecsTo(time);
    if (delay < 0)
        delay += DAY_MS;
    // Tested after the day is added, so a time just passed is a wait of almost a day, and one just
    // ahead is refused.
    if (delay < MINIMUM_SCHEDULE_DELAY_MS) {
        MessageBox box(tr_ui("无效时间"), tr_ui("与当前时间间隔过短"), window());
        box.set_yes_text(tr_ui("确认"));
        box.hide_cancel_button();
        box.exec();
        return false;
    }
    schedule_timer_.start(delay);
    const QString shown = time.toString("HH:mm:ss");
    schedule_->setText(shown);
    InfoBar::info(tr_ui("已设置定时任务，将在"),
                  " " + shown + " " + tr_ui("定时开始任务") + "  ... ", window());
    return true;
}

// Callers need not check for a pending schedule: without one, the timer is already stopped and the
// label is set to the same text.
void BottomCommandBar::cancel_schedule() {
    schedule_timer_.stop();
    schedule_->setText(tr_ui("定时"));
}

void BottomCommandBar::on_scheduled_time_reached() {
    // The timer has run out by now; this puts the button's label back from the time to its usual
    // text.
    cancel_schedule();
    // A time that comes during other work is dropped, not put off. begin_task() still makes its
    // own claim, since the status can change after this look.
    if (work_status.load() != Status::IDLE)
        return;
    info("定时任务已开始 ...");
    if (begin_task(false) && !arrow_->isChecked())
        arrow_->setChecked(true);
}

} // namespace lirane::ui
