#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "ModuleFolders/Cache/CacheItem.h"

namespace lirane {
class CacheManager;
}

namespace lirane::ui {

class BasicTablePage;

// The tab page of one opened file: its table, under the file's storage path as object name
// (the project page finds open files by it).
class TabInterface : public QWidget {
    Q_OBJECT
public:
    TabInterface(const QString& tab_name, const QString& file_path, std::vector<CacheItemPtr> items,
                 CacheManager& cache_manager, QWidget* parent = nullptr);

    const QString& tab_name() const { return tab_name_; }
    QString file_path() const { return objectName(); }
    BasicTablePage* table_page() const { return table_; }

private:
    QString tab_name_;
    BasicTablePage* table_ = nullptr;
};

} // namespace lirane::ui
