/*
 * Wraps one file's table as the content of a tab, filling it without margins. The file path
 * doubles as the widget's object name, and the table, being a child, is destroyed with the tab.
 */
#include "UserInterface/Table/TabInterface.h"

#include <QVBoxLayout>

#include "UserInterface/Table/BasicTablePage.h"

namespace lirane::ui {

TabInterface::TabInterface(const QString& tab_name, const QString& file_path,
                           std::vector<CacheItemPtr> items, CacheManager& cache_manager,
                           QWidget* parent)
    : QWidget(parent), tab_name_(tab_name) {
    setObjectName(file_path);
    table_ = new BasicTablePage(file_path, std::move(items), cache_manager, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
}

} // namespace lirane::ui
