#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "Base/Base.h"
#include "ModuleFolders/Cache/CacheItem.h"
#include "UserInterface/Table/TextViewPage.h"

class QMenu;

namespace lirane {
class CacheManager;
}

namespace lirane::ui {

class FileTableModel;
class FileTableView;

// The editable table of one file's items. Edits reach the cache through the cache manager;
// the context menu sends rows to the model for translation or polishing, copies sources into
// translations and clears texts; row jobs answer with TABLE_UPDATE, which this table applies
// while it is open (it unsubscribes when destroyed).
class BasicTablePage : public QWidget, public Base {
    Q_OBJECT
public:
    static constexpr int ROW_COLUMN_WIDTH = 60;
    static constexpr int TEXT_COLUMN_WIDTH = 400;

    BasicTablePage(const QString& file_path, std::vector<CacheItemPtr> items,
                   CacheManager& cache_manager, QWidget* parent = nullptr);

    const std::string& file_path() const { return file_path_; }
    FileTableView* table_view() const { return view_; }
    FileTableModel* table_model() const { return model_; }

    // The distinct rows of every selected cell, ascending.
    std::vector<int> selected_rows() const;
    // The context menu for the current selection; the caller owns it.
    QMenu* create_context_menu(QWidget* parent = nullptr);
    // Every row as the text view shows it.
    std::vector<TextViewRow> text_view_rows() const;

    // The context menu's actions, on the selected rows.
    void translate_selected_rows();
    void polish_selected_rows();
    void copy_source_to_translation();
    void clear_translation();
    void clear_polish();

private:
    void show_context_menu(const QPoint& position);
    // Takes the work status for a row job; false (and a console line) when something runs.
    bool claim_work_status() const;
    Json language_stats() const;
    void on_table_update(const Json& payload);

    std::string file_path_;
    CacheManager& cache_manager_;
    FileTableModel* model_ = nullptr;
    FileTableView* view_ = nullptr;
};

} // namespace lirane::ui
