#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ModuleFolders/Cache/CacheItem.h"

namespace lirane {
class CacheManager;
}

namespace lirane::ui {

// The items of one file as a table: row number, source text, translation, polished text.
// Cells read the cache items when they are drawn, so opening a file copies no text. A cell
// whose shown text differs from its item (the user blanked a source text, which the cache
// refuses; a translation was cleared, which clears the polished text in the cache only) keeps
// what it shows in a small side map, as a table of its own would, until the file is reopened.
//
// Every write reaches the cache through CacheManager::update_item_text. Edits made by the
// user (through the view or the edit_* calls) are announced by cell_edited; updates made by
// the program (apply_update) are written once and never announced as edits.
class FileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { ROW = 0, SOURCE = 1, TRANSLATION = 2, POLISH = 3, COLUMN_COUNT = 4 };
    // The row-number cell carries the item's text index under this role.
    static constexpr int TEXT_INDEX_ROLE = Qt::UserRole + 1;
    // Background of translation and polish cells that the language check flagged.
    static QColor flag_colour();

    FileTableModel(std::string storage_path, std::vector<CacheItemPtr> items,
                   CacheManager& cache_manager, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The view's editors commit here: a user edit when the text changed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const std::string& storage_path() const { return storage_path_; }
    std::int64_t text_index(int row) const;
    std::optional<int> row_of(std::int64_t text_index) const;
    // The text a cell shows (column 0: the row number).
    QString cell_text(int row, int column) const;
    bool is_flagged(int row, int column) const;

    // User edits of one text column. edit_cell changes nothing when the text is the one shown;
    // edit_rows applies `text_of(row)` to every row, and with `only_changes` false writes
    // even an unchanged text, so the cache's status rules apply to every row.
    bool edit_cell(int row, int column, const QString& text);
    void edit_rows(const std::vector<int>& rows, int column,
                   const std::function<QString(int row)>& text_of, bool only_changes);
    // A change made by the program (a row job's result): shown and written to the cache once,
    // not announced as an edit.
    void apply_update(int row, int column, const QString& text);

Q_SIGNALS:
    // A user edit has been written to the cache.
    void cell_edited(int row, int column, const QString& text);

private:
    static const char* field_of(int column);
    static std::uint64_t key(int row, int column);
    QString item_text(int row, int column) const;
    void write(int row, int column, const QString& text);

    std::string storage_path_;
    std::vector<CacheItemPtr> items_;
    CacheManager& cache_manager_;
    // Shown texts that differ from the items, by row and column.
    std::unordered_map<std::uint64_t, QString> shown_;
    // Text index to row, built on first use (text indices of items never change).
    mutable std::unordered_map<std::int64_t, int> rows_by_index_;
};

} // namespace lirane::ui
