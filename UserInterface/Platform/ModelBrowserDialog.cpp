/*
 * Fetches a list of model names on a worker thread and lets the user search, page through and tick
 * them. A result travels from the worker through a relay object to the interface thread, where it
 * is deduplicated and sorted into models_, narrowed to filtered_ and cut into one page of buttons.
 * Ticks are kept by name in selected_, apart from the buttons, because each page change builds new
 * ones. A shared flag links the dialog and its worker, so a result that arrives after the dialog
 * was stopped is dropped.
 */
#include "UserInterface/Platform/ModelBrowserDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "Base/Base.h"
#include "Base/Console.h"
#include "ModuleFolders/Platforms/ModelList.h"
#include "UserInterface/Widget/BusyIndicator.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int COLUMNS = 2;
constexpr QSize PILL_SIZE{240, 36};
} // namespace

// The grid host, the busy indicator and the state label are created without a parent; they get one
// when their layouts are put into the scroll area's content widget.
ModelBrowserDialog::ModelBrowserDialog(QWidget* window, const QString& platform_key,
                                       const Json& platform_config, Fetch fetch)
    : QDialog(window), search_(new QLineEdit(this)),
      previous_(new QPushButton(tr_ui("上一页"), this)),
      next_(new QPushButton(tr_ui("下一页"), this)), page_label_(new QLabel("1/1", this)),
      grid_host_(new QWidget), grid_(new QGridLayout(grid_host_)), busy_(new BusyIndicator),
      state_label_(new QLabel), yes_(new QPushButton(tr_ui("确定"), this)),
      cancel_(new QPushButton(tr_ui("取消"), this)) {
    setObjectName("modelBrowserDialog");
    setWindowTitle(tr_ui("获取模型"));
    setMinimumSize(720, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto* heading = new QLabel(tr_ui("获取模型"), this);
    heading->setProperty("class", "subtitle");
    layout->addWidget(heading);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(8);
    search_->setPlaceholderText(tr_ui("搜索模型..."));
    search_->setClearButtonEnabled(true);
    tools->addWidget(search_, 1);
    previous_->setIcon(fluent_icon(FluentIcon::ARROW_LEFT));
    tools->addWidget(previous_);
    page_label_->setAlignment(Qt::AlignCenter);
    page_label_->setMinimumWidth(56);
    tools->addWidget(page_label_);
    tools->addWidget(next_);
    layout->addLayout(tools);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(8);
    column->addWidget(grid_host_);
    column->addStretch(1);
    auto* state = new QHBoxLayout;
    state->addStretch(1);
    state->addWidget(busy_);
    state->addWidget(state_label_);
    state->addStretch(1);
    column->addLayout(state);
    column->addStretch(2);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    yes_->setProperty("primary", true);
    yes_->setMinimumWidth(120);
    // Stays disabled until toggle_model sees a non-empty selection, so an empty choice cannot be
    // confirmed with it.
    yes_->setEnabled(false);
    cancel_->setMinimumWidth(120);
    footer->addWidget(yes_);
    footer->addWidget(cancel_);
    layout->addLayout(footer);

    connect(search_, &QLineEdit::textChanged, this, [this] { apply_filter(); });
    connect(previous_, &QPushButton::clicked, this, [this] { show_page(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { show_page(page_ + 1); });
    connect(yes_, &QPushButton::clicked, this, &ModelBrowserDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Confirming, cancelling, Escape and closing all end here.
    connect(this, &QDialog::finished, this, [this] { stop_worker(); });

    // Runs last because start_fetch switches the widgets built above to their loading state. An
    // empty `fetch` tests false and is replaced by ModelList::fetch.
    start_fetch(ss(platform_key), platform_config, fetch ? std::move(fetch) : &ModelList::fetch);
}

// Covers a dialog that is destroyed without having emitted finished.
ModelBrowserDialog::~ModelBrowserDialog() {
    stop_worker();
}

void ModelBrowserDialog::start_fetch(const std::string& tag, const Json& entry, Fetch fetch) {
    set_loading(true);
    // The worker holds its own reference to this flag, so it can still read it after the dialog is
    // gone.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    auto* relay = new ModelFetchRelay;
    relay_ = relay;
    // Everything the thread needs is captured by value; it touches no member of the dialog and
    // speaks to it through the relay alone.
    QThread* thread =
        QThread::create([relay, cancelled = cancelled_, fetch = std::move(fetch), tag, entry] {
            // An exception must not leave the thread's function, as that would end the program; a
            // std::exception becomes the failed signal instead.
            try {
                const auto names = fetch(tag, entry);
                QStringList list;
                for (const auto& name : names)
                    list << QString::fromStdString(name);
                if (!*cancelled)
                    Q_EMIT relay->fetched(list);
            } catch (const std::exception& e) {
                if (!*cancelled)
                    Q_EMIT relay->failed(QString::fromStdString(e.what()));
            }
        });
    thread->setObjectName("model-list");
    worker_ = thread;
    // The relay lives on the interface thread, so these reach the dialog queued.
    connect(relay, &ModelFetchRelay::fetched, this, [this](const QStringList& names) {
        // Checked again here because the worker may have queued its signal just before the flag
        // was set.
        if (!*cancelled_)
            show_models(names);
    });
    connect(relay, &ModelFetchRelay::failed, this, [this](const QString& message) {
        if (!*cancelled_)
            show_failure(message);
    });
    // Both outlive the dialog when the service is slow to answer a cancelled fetch; they go
    // once the thread has ended.
    connect(thread, &QThread::finished, relay, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// May run several times for one dialog: confirm calls it, and accept then leads to it again
// through finished. The QPointers turn null once the relay and the thread are deleted, so later
// calls skip them. The wait blocks the interface thread for up to 2000 ms.
void ModelBrowserDialog::stop_worker() {
    if (cancelled_)
        *cancelled_ = true;
    if (relay_)
        relay_->disconnect(this);
    if (worker_ && worker_->isRunning())
        worker_->wait(STOP_WAIT_MS);
}

// Leaving the loading state does not bring the page buttons back; show_page decides that from the
// page number. The state label is likewise left for the caller to hide or fill.
void ModelBrowserDialog::set_loading(bool loading) {
    loading_ = loading;
    search_->setEnabled(!loading);
    if (loading) {
        previous_->setEnabled(false);
        next_->setEnabled(false);
        page_label_->setText("...");
        state_label_->setText(tr_ui("正在获取模型..."));
        state_label_->show();
        busy_->show();
        busy_->start();
    } else {
        busy_->stop();
        busy_->hide();
    }
}

void ModelBrowserDialog::show_models(const QStringList& names) {
    models_ = names;
    models_.removeDuplicates();
    models_.sort();
    // Has to come before apply_filter, which returns at once while loading_ is set.
    set_loading(false);
    state_label_->hide();
    apply_filter();
    if (models_.isEmpty())
        InfoBar::warning(tr_ui("获取模型"), tr_ui("没有返回任何模型"), this);
    else
        InfoBar::success(tr_ui("获取模型"), tr_ui("获取成功"), this);
}

void ModelBrowserDialog::show_failure(const QString& message) {
    failed_ = true;
    set_loading(false);
    state_label_->setText(tr_ui("获取失败"));
    state_label_->show();
    // show_page does not run on failure, so the "..." from loading is replaced here.
    page_label_->setText("1/1");
    Base::error(Base::tra("获取模型失败") + " - " + Console::escape(ss(message)));
    InfoBar::error(tr_ui("获取模型失败"), message, this);
}

int ModelBrowserDialog::page_count() const {
    // Rounds up, with at least one page: 0 names give 1, 50 give 1 and 51 give (51 + 49) / 50 = 2.
    return std::max(1, static_cast<int>((filtered_.size() + PAGE_SIZE - 1) / PAGE_SIZE));
}

QStringList ModelBrowserDialog::shown_models() const {
    QStringList shown;
    for (const QPushButton* button : buttons_)
        shown << button->text();
    return shown;
}

// An empty search matches each name, so clearing the line brings back the full list. A new filter
// starts on the first page, as the old page number means nothing in the new list.
void ModelBrowserDialog::apply_filter() {
    if (loading_)
        return;
    const QString needle = search_->text().trimmed();
    filtered_.clear();
    for (const QString& name : models_) {
        if (name.contains(needle, Qt::CaseInsensitive))
            filtered_ << name;
    }
    show_page(0);
}

void ModelBrowserDialog::show_page(int page) {
    // Page numbers outside the list are pulled back in, so the button handlers can pass page_ - 1
    // or page_ + 1 unchecked. The upper bound is never negative because page_count is at least 1.
    page_ = std::clamp(page, 0, page_count() - 1);
    for (QPushButton* button : buttons_) {
        grid_->removeWidget(button);
        // deleteLater acts only when control is back in the event loop, so the old button is
        // hidden now to keep it from showing among the new ones.
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    const int first = page_ * PAGE_SIZE;
    // The last page may be short: with 120 names, page index 2 covers 100 up to min(120, 150) =
    // 120.
    const int last = std::min(static_cast<int>(filtered_.size()), first + PAGE_SIZE);
    for (int i = first; i < last; ++i) {
        const QString& name = filtered_[i];
        auto* pill = new QPushButton(name, grid_host_);
        pill->setCheckable(true);
        // Restores a tick made earlier on another page or under another search. It is set before
        // toggled is connected, so restoring does not run toggle_model.
        pill->setChecked(selected_.contains(name));
        pill->setObjectName("modelPill");
        // Round pills: the theme's button look with fully rounded ends. The style sheet
        // owns the height (it would replace a fixed one): 26 + padding 8 + border 2 = 36.
        pill->setStyleSheet(QString("border-radius: %1px; min-height: %2px; max-height: %2px;")
                                .arg(PILL_SIZE.height() / 2 - 1)
                                .arg(PILL_SIZE.height() - 10));
        pill->setMinimumWidth(PILL_SIZE.width());
        pill->setToolTip(name);
        connect(pill, &QPushButton::toggled, this,
                [this, name](bool checked) { toggle_model(name, checked); });
        // Fills row by row: the fourth button of a page has offset 3 and lands in row 1, column 1.
        grid_->addWidget(pill, (i - first) / COLUMNS, (i - first) % COLUMNS);
        buttons_ << pill;
    }
    page_label_->setText(QString("%1/%2").arg(page_ + 1).arg(page_count()));
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < page_count());
}

void ModelBrowserDialog::toggle_model(const QString& name, bool checked) {
    if (checked && !selected_.contains(name))
        selected_ << name;
    else if (!checked)
        selected_.removeAll(name);
    yes_->setEnabled(!selected_.isEmpty());
}

// Walks models_ and not selected_, so the result is in sorted order whatever the order of the
// clicks, and includes ticked names that the current search hides.
QStringList ModelBrowserDialog::get_selected_models() const {
    QStringList ordered;
    for (const QString& name : models_) {
        if (selected_.contains(name))
            ordered << name;
    }
    return ordered;
}

void ModelBrowserDialog::confirm() {
    stop_worker();
    // Emitted before accept, so receivers connected directly have the names before the dialog
    // reports that it finished.
    Q_EMIT selectedConfirmed(get_selected_models());
    accept();
}

void ModelBrowserDialog::closeEvent(QCloseEvent* event) {
    stop_worker();
    QDialog::closeEvent(event);
}

} // namespace lirane::ui
