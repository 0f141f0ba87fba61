/*
 * Presents one file's cache items to a Qt view and writes changes back. Reads go through
 * cell_text, which prefers the side map shown_ to the item. User edits, from setData, edit_cell or
 * edit_rows, and program updates, from apply_update, all end in write, which calls the cache
 * manager and then brings shown_ into line; the callers send the change signals afterwards. The
 * item list is fixed after construction, so row numbers can serve as keys in shown_ and as values
 * in rows_by_index_.
 */
#include "UserInterface/Table/FileTableModel.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <exception>

#include "Base/Base.h"
#include "Base/Console.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

QColor FileTableModel::flag_colour() {
    // The last number is the alpha value, 100 of 255, so the colour is translucent.
    return {144, 238, 144, 100};
}

FileTableModel::FileTableModel(std::string storage_path, std::vector<CacheItemPtr> items,
                               CacheManager& cache_manager, QObject* parent)
    : QAbstractTableModel(parent), storage_path_(std::move(storage_path)), items_(std::move(items)),
      cache_manager_(cache_manager) {}

int FileTableModel::rowCount(const QModelIndex& parent) const {
    // Qt passes a valid parent to ask for the children of a cell; a flat table must answer 0.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int FileTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell_text(row, column);
    case Qt::TextAlignmentRole:
        return column == ROW ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return is_flagged(row, column) ? QVariant(flag_colour()) : QVariant();
    case TEXT_INDEX_ROLE:
        return column == ROW ? QVariant(qlonglong(text_index(row))) : QVariant();
    default:
        return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Sections count from 0, so this gives the same numbers as the ROW column.
        return section + 1;
    }
    static constexpr const char* LABELS[COLUMN_COUNT] = {"行", "原文", "译文", "润文"};
    return section >= 0 && section < COLUMN_COUNT ? QVariant(tr_ui(LABELS[section])) : QVariant();
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == ROW ? base : base | Qt::ItemIsEditable;
}

bool FileTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() == ROW ||
        index.row() >= rowCount()) {
        return false;
    }
    // The result is ignored: setData reports success even when the text was unchanged and nothing
    // was written.
    edit_cell(index.row(), index.column(), value.toString());
    return true;
}

std::int64_t FileTableModel::text_index(int row) const {
    // at() throws std::out_of_range for a row outside the table, so callers must pass an existing
    // one.
    return items_.at(static_cast<std::size_t>(row))->text_index();
}

std::optional<int> FileTableModel::row_of(std::int64_t text_index) const {
    if (rows_by_index_.empty() && !items_.empty()) {
        rows_by_index_.reserve(items_.size());
        for (std::size_t row = 0; row < items_.size(); ++row) {
            // emplace keeps an existing entry, so if two items shared a text index, the first row
            // would be found.
            rows_by_index_.emplace(items_[row]->text_index(), static_cast<int>(row));
        }
    }
    const auto found = rows_by_index_.find(text_index);
    return found == rows_by_index_.end() ? std::nullopt : std::optional<int>(found->second);
}

QString FileTableModel::cell_text(int row, int column) const {
    if (column == ROW) {
        return QString::number(row + 1);
    }
    const auto shown = shown_.find(key(row, column));
    return shown != shown_.end() ? shown->second : item_text(row, column);
}

bool FileTableModel::is_flagged(int row, int column) const {
    const char* flag = column == TRANSLATION ? "language_mismatch_translation"
                       : column == POLISH    ? "language_mismatch_polish"
                                             : nullptr;
    if (flag == nullptr) {
        return false;
    }
    // A missing flag defaults to false, and a value that is not a boolean counts as not flagged
    // instead of throwing in get.
    const Json value = items_.at(static_cast<std::size_t>(row))->get_extra(flag, false);
    return value.is_boolean() && value.get<bool>();
}

bool FileTableModel::edit_cell(int row, int column, const QString& text) {
    // Compared with the text shown, not the item's, so closing an editor without a change writes
    // nothing even where the two differ.
    if (text == cell_text(row, column)) {
        return false;
    }
    write(row, column, text);
    // Covers all text columns, since the cache may change more of the item than the edited field.
    Q_EMIT dataChanged(index(row, SOURCE), index(row, POLISH));
    Q_EMIT cell_edited(row, column, text);
    return true;
}

void FileTableModel::edit_rows(const std::vector<int>& rows, int column,
                               const std::function<QString(int row)>& text_of, bool only_changes) {
    // Starts as an empty range, so the first written row sets both ends and last stays -1 if none
    // is written. For rows 2, 5 and 9 with 5 unchanged, the range becomes 2 to 9 and the view gets
    // one dataChanged instead of one per row.
    int first = rowCount();
    int last = -1;
    for (const int row : rows) {
        const QString text = text_of(row);
        if (only_changes && text == cell_text(row, column)) {
            continue;
        }
        write(row, column, text);
        first = std::min(first, row);
        last = std::max(last, row);
        Q_EMIT cell_edited(row, column, text);
    }
    if (last >= 0) {
        Q_EMIT dataChanged(index(first, SOURCE), index(last, POLISH));
    }
}

void FileTableModel::apply_update(int row, int column, const QString& text) {
    write(row, column, text);
    Q_EMIT dataChanged(index(row, SOURCE), index(row, POLISH));
}

const char* FileTableModel::field_of(int column) {
    switch (column) {
    case SOURCE:
        return "source_text";
    case TRANSLATION:
        return "translated_text";
    case POLISH:
        return "polished_text";
    default:
        // write calls this inside its try block, so a wrong column ends up in the log and does not
        // reach the caller.
        throw std::invalid_argument("the row-number column has no item field");
    }
}

std::uint64_t FileTableModel::key(int row, int column) {
    // Unique because a column is always below COLUMN_COUNT: row 2, column 3 gives 2 * 4 + 3 = 11,
    // and row 3 begins at 12. Casting before multiplying keeps the product out of int range
    // limits.
    return static_cast<std::uint64_t>(row) * COLUMN_COUNT + static_cast<std::uint64_t>(column);
}

QString FileTableModel::item_text(int row, int column) const {
    const CacheItem& item = *items_.at(static_cast<std::size_t>(row));
    switch (column) {
    case SOURCE:
        return qs(item.source_text());
    case TRANSLATION:
        return qs(item.translated_text());
    case POLISH:
        return qs(item.polished_text());
    default:
        return {};
    }
}

void FileTableModel::write(int row, int column, const QString& text) {
    // The cache applies its status rules, which may refuse the text (a blank source) or change
    // another field (a cleared translation clears the polished text); the cells go on showing
    // what they showed, and the one written shows the new text.
    std::array<QString, COLUMN_COUNT> shown;
    // Taken before the cache call, because afterwards the items may already hold other texts and
    // what the cells showed would be lost.
    for (int c = SOURCE; c < COLUMN_COUNT; ++c) {
        shown[c] = c == column ? text : cell_text(row, c);
    }
    const std::int64_t index = text_index(row);
    // A failure is logged and not passed on; the loop below still runs, so the cell keeps the
    // user's text.
    try {
        cache_manager_.update_item_text(storage_path_, index, field_of(column), ss(text));
    } catch (const std::exception& failure) {
        Base::error("表格修改未能写入缓存: " + Console::escape(storage_path_) + ", text_index " +
                    std::to_string(index) + ": " + Console::escape(failure.what()));
    }
    // Keeps entries only for cells that differ from their item. If the row showed translation A
    // and polish B and the translation is cleared, the cache empties both fields: the translation
    // matches and loses its entry, while B is stored for the polish cell.
    for (int c = SOURCE; c < COLUMN_COUNT; ++c) {
        if (item_text(row, c) == shown[c]) {
            shown_.erase(key(row, c));
        } else {
            shown_[key(row, c)] = shown[c];
        }
    }
}

} // namespace lirane::ui
