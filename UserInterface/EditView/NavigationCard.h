#pragma once

#include <map>
#include <string>
#include <vector>

#include "UserInterface/EditView/PanelFrame.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lirane::ui {

// The left side of the project page: the project's tools above its file tree. Folder nodes
// only group; a file node carries the file's storage path.
class NavigationCard : public PanelFrame {
    Q_OBJECT
public:
    static constexpr int PATH_ROLE = Qt::UserRole;

    explicit NavigationCard(QWidget* parent = nullptr);

    // Rebuilds the tree from directories (sorted, "." for the root) to their file names.
    void set_file_hierarchy(const std::map<std::string, std::vector<std::string>>& hierarchy);

    QTreeWidget* tree() const { return tree_; }
    QPushButton* term_button() const { return term_button_; }

Q_SIGNALS:
    // A file node was clicked.
    void file_clicked(const QString& storage_path);

private:
    QTreeWidgetItem* folder_node(const QString& directory,
                                 std::map<QString, QTreeWidgetItem*>& folders);

    QPushButton* term_button_;
    QTreeWidget* tree_;
};

} // namespace lirane::ui
