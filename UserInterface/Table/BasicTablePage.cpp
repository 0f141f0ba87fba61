/*
 * Shows one file's items in a table and turns row selections into work. Translating or polishing
 * collects the selected rows, claims the shared work status and emits an event with text indices
 * and texts; results come back as TABLE_UPDATE, are matched to this table by file path and to rows
 * by text index, and go into the model. Copying and clearing need no job and go straight to the
 * model as user edits. Texts are read from the model, so a job receives what the cells show.
 */
#include "UserInterface/Table/BasicTablePage.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <memory>

#include "Base/Console.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "UserInterface/Table/FileTableModel.h"
#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TextCellDelegate.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Puts the value where the (localised) text has "{}".
std::string fill(std::string text, std::size_t value) {
    // Only the first "{}" is replaced: "a {} b" with 3 gives "a 3 b". A translation without the
    // placeholder comes back unchanged.
    const auto at = text.find("{}");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

// Accepts a key only when the whole of it is a decimal number: "12" gives 12, while "12a" stops
// before the end and gives nothing, as do an empty key and a number too large for 64 bits.
std::optional<std::int64_t> parse_text_index(const std::string& key) {
    std::int64_t value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, failure] = std::from_chars(key.data(), end, value);
    if (failure != std::errc() || stop != end || key.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

BasicTablePage::BasicTablePage(const QString& file_path, std::vector<CacheItemPtr> items,
                               CacheManager& cache_manager, QWidget* parent)
    : QWidget(parent), file_path_(ss(file_path)), cache_manager_(cache_manager) {
    // The model and the TABLE_UPDATE check use the same file_path_ string, so events must carry
    // the path in exactly this form.
    model_ = new FileTableModel(file_path_, std::move(items), cache_manager_, this);
    view_ = new FileTableView(this);
    view_->setObjectName("fileTable");
    view_->setModel(model_);
    // A view does not own its delegate; the parent given here is what frees it.
    view_->setItemDelegate(new TextCellDelegate(view_));
    view_->verticalHeader()->hide();
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // The widths can be set only after setModel, since the header has no sections before that. The
    // polish column gets none because the last section stretches.
    view_->setColumnWidth(FileTableModel::ROW, ROW_COLUMN_WIDTH);
    view_->setColumnWidth(FileTableModel::SOURCE, TEXT_COLUMN_WIDTH);
    view_->setColumnWidth(FileTableModel::TRANSLATION, TEXT_COLUMN_WIDTH);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &BasicTablePage::show_context_menu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Subscribed last, when the model that on_table_update writes to exists.
    subscribe(Event::TABLE_UPDATE,
              [this](Event, const Json& payload) { on_table_update(payload); });
}

std::vector<int> BasicTablePage::selected_rows() const {
    std::vector<int> rows;
    // A selection can hold several ranges that share rows. Ranges 2 to 4 and 4 to 5 yield 2, 3, 4,
    // 4, 5; unique drops only neighbouring duplicates, so the sort has to come first, leaving 2,
    // 3, 4, 5.
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QMenu* BasicTablePage::create_context_menu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The row actions need a selection; without one the menu holds just the row count.
    if (!selected_rows().empty()) {
        menu->addAction(fluent_icon(FluentIcon::GLOBE), tr_ui("翻译文本"), this,
                        &BasicTablePage::translate_selected_rows);
        menu->addAction(fluent_icon(FluentIcon::BRUSH), tr_ui("润色文本"), this,
                        &BasicTablePage::polish_selected_rows);
        menu->addSeparator();
        menu->addAction(fluent_icon(FluentIcon::COPY), tr_ui("禁止翻译"), this,
                        &BasicTablePage::copy_source_to_translation);
        menu->addAction(fluent_icon(FluentIcon::DELETE), tr_ui("清空翻译"), this,
                        &BasicTablePage::clear_translation);
        menu->addAction(fluent_icon(FluentIcon::DELETE), tr_ui("清空润色"), this,
                        &BasicTablePage::clear_polish);
        menu->addSeparator();
    }
    // Disabled so that it reads as a label and cannot be chosen.
    QAction* count = menu->addAction(tr_ui("行数") + ": " + QString::number(model_->rowCount()));
    count->setEnabled(false);
    return menu;
}

std::vector<TextViewRow> BasicTablePage::text_view_rows() const {
    std::vector<TextViewRow> rows;
    rows.reserve(static_cast<std::size_t>(model_->rowCount()));
    // cell_text also covers texts that the cache refused, so the text view agrees with the table
    // on screen.
    for (int row = 0; row < model_->rowCount(); ++row) {
        rows.push_back({model_->cell_text(row, FileTableModel::ROW),
                        model_->cell_text(row, FileTableModel::SOURCE),
                        model_->cell_text(row, FileTableModel::TRANSLATION),
                        model_->cell_text(row, FileTableModel::POLISH)});
    }
    return rows;
}

void BasicTablePage::translate_selected_rows() {
    const auto rows = selected_rows();
    // The empty check must come first: claiming the status for no rows would mark the program as
    // busy although no job is started.
    if (rows.empty() || !claim_work_status()) {
        return;
    }
    Json items = Json::array();
    for (const int row : rows) {
        // The text index identifies the item in the answer; on_table_update maps it back to a row.
        items.push_back({{"text_index", model_->text_index(row)},
                         {"source_text", ss(model_->cell_text(row, FileTableModel::SOURCE))}});
    }
    emit(Event::TABLE_TRANSLATE_START, {{"file_path", file_path_},
                                        {"items_to_translate", std::move(items)},
                                        {"language_stats", language_stats()}});
    // Counts rows, because items has already been moved into the event.
    info_toast(tra("提示"), fill(tra("已提交 {} 行文本的翻译任务。"), rows.size()));
}

void BasicTablePage::polish_selected_rows() {
    const auto rows = selected_rows();
    if (rows.empty() || !claim_work_status()) {
        return;
    }
    Json items = Json::array();
    for (const int row : rows) {
        // Polishing works from both texts, so the translation travels with the source.
        items.push_back(
            {{"text_index", model_->text_index(row)},
             {"source_text", ss(model_->cell_text(row, FileTableModel::SOURCE))},
             {"translation_text", ss(model_->cell_text(row, FileTableModel::TRANSLATION))}});
    }
    emit(Event::TABLE_POLISH_START,
         {{"file_path", file_path_}, {"items_to_polish", std::move(items)}});
    info_toast(tra("提示"), fill(tra("已提交 {} 行文本的润色任务。"), rows.size()));
}

void BasicTablePage::copy_source_to_translation() {
    const auto rows = selected_rows();
    // edit_rows copes with an empty list; this return keeps the toast from reporting 0 copied
    // rows.
    if (rows.empty()) {
        return;
    }
    // Written even where the translation already equals the source: the point is the status.
    model_->edit_rows(
        rows, FileTableModel::TRANSLATION,
        [this](int row) { return model_->cell_text(row, FileTableModel::SOURCE); }, false);
    success_toast(tra("操作完成"), fill(tra("已将 {} 行的原文复制到译文。"), rows.size()));
}

void BasicTablePage::clear_translation() {
    // With only_changes true, rows that already show an empty translation are not written, and an
    // empty selection writes nothing.
    model_->edit_rows(
        selected_rows(), FileTableModel::TRANSLATION, [](int) { return QString(); }, true);
}

void BasicTablePage::clear_polish() {
    model_->edit_rows(
        selected_rows(), FileTableModel::POLISH, [](int) { return QString(); }, true);
}

void BasicTablePage::show_context_menu(const QPoint& position) {
    // The menu is a child of this page but is deleted here once exec returns; otherwise each right
    // click would leave another menu behind until the page is destroyed.
    const std::unique_ptr<QMenu> menu(create_context_menu(this));
    // The signal's position is relative to the viewport, not to the view with its header, so the
    // mapping starts there.
    menu->exec(view_->viewport()->mapToGlobal(position));
}

bool BasicTablePage::claim_work_status() const {
    Status expected = Status::IDLE;
    // Check and change are one atomic step, so two callers cannot both find IDLE and start a job.
    if (work_status.compare_exchange_strong(expected, Status::TABLE_TASK)) {
        return true;
    }
    print("❌正在执行其他任务中！");
    return false;
}

Json BasicTablePage::language_stats() const {
    Json stats = Json::array();
    const auto project = cache_manager_.project();
    // Without a project, or when the project does not hold this file, the job gets an empty array.
    const auto file = project ? project->get_file(file_path_) : nullptr;
    if (file) {
        for (const LanguageStat& stat : file->language_stats()) {
            stats.push_back(Json::array({stat.code, stat.count, stat.confidence}));
        }
    }
    return stats;
}

void BasicTablePage::on_table_update(const Json& payload) {
    const auto member = [&payload](const char* key) {
        const auto found = payload.find(key);
        // A missing key gives a null value, which the checks below treat like incomplete data.
        return found != payload.end() ? *found : Json();
    };
    // The object test guards the lookup after it. Updates for other files are ordinary traffic, so
    // they are dropped without a warning.
    if (!payload.is_object() || member("file_path") != Json(file_path_)) {
        return;
    }
    const Json column_value = member("target_column_index");
    const Json updated = member("updated_items");
    if (column_value.is_null() || !updated.is_object() || updated.empty()) {
        warning("表格更新数据不完整，操作中止。");
        return;
    }
    // Anything but an integer becomes -1, which matches no column and so ends in the warning
    // below. Only 2 (translation) and 3 (polish) pass; row numbers and sources cannot be
    // overwritten by a job.
    const int column = column_value.is_number_integer() ? column_value.get<int>() : -1;
    if (column != FileTableModel::TRANSLATION && column != FileTableModel::POLISH) {
        warning("无效的目标列索引: " + Console::escape(column_value.dump()));
        return;
    }
    for (const auto& [key, text] : updated.items()) {
        const auto text_index = parse_text_index(key);
        // A key that is no number, or that no row of this table has, is skipped silently; the
        // remaining entries are still applied.
        const auto row = text_index ? model_->row_of(*text_index) : std::nullopt;
        if (!row) {
            continue;
        }
        if (!text.is_string()) {
            warning("表格更新中 text_index " + Console::escape(key) +
                    " 的文本不是字符串，已跳过。");
            continue;
        }
        model_->apply_update(*row, column, qs(text.get<std::string>()));
    }
}

} // namespace lirane::ui
