/*
 * Builds the project page's left panel and fills its tree from a map of directories to file names.
 * set_file_hierarchy clears the tree and adds the nodes again, asking folder_node for the folder
 * each group of files hangs under. The path stored on a file node is what a later click sends out
 * through file_clicked, so the tree itself is the only place where the paths are kept.
 */
#include "UserInterface/EditView/NavigationCard.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

NavigationCard::NavigationCard(QWidget* parent)
    : PanelFrame(parent), term_button_(new QPushButton(tr_ui("术语"), this)),
      tree_(new QTreeWidget(this)) {
    setObjectName("navigation_card");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(8);
    term_button_->setFixedWidth(75);
    // Term extraction needs the named-entity models and their dialog, which this version
    // does not have yet.
    term_button_->setEnabled(false);
    term_button_->setToolTip(tr_ui("术语提取将在后续版本中提供"));
    tools->addWidget(term_button_);
    tools->addStretch(1);
    layout->addLayout(tools);

    tree_->setObjectName("file_tree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setFrameShape(QFrame::NoFrame);
    // The panel already draws the surface; the tree's own would show as a box inside a box.
    tree_->setStyleSheet("QTreeWidget#file_tree { background: transparent; border: none; }");
    layout->addWidget(tree_, 1);

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Folder nodes get no PATH_ROLE data, so their path reads as an empty string and a click
        // on them sends nothing.
        const QString path = item->data(0, PATH_ROLE).toString();
        if (!path.isEmpty())
            Q_EMIT file_clicked(path);
    });
}

// Finds or creates the chain of folder nodes for one directory and returns the innermost. The map
// is keyed by the path so far, not by the bare name, so "a/x" and "b/x" keep separate "x" nodes.
// For "a/b" followed by "a/c", the second call finds "a" in the map and adds only "c". Both slash
// styles are accepted.
QTreeWidgetItem* NavigationCard::folder_node(const QString& directory,
                                             std::map<QString, QTreeWidgetItem*>& folders) {
    QTreeWidgetItem* parent = nullptr;
    QString so_far;
    const QStringList parts = QString(directory).replace('\\', '/').split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        so_far = so_far.isEmpty() ? part : so_far + "/" + part;
        auto found = folders.find(so_far);
        if (found == folders.end()) {
            auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
            node->setText(0, part);
            node->setIcon(0, fluent_icon(FluentIcon::FOLDER));
            found = folders.emplace(so_far, node).first;
        }
        parent = found->second;
    }
    return parent;
}

void NavigationCard::set_file_hierarchy(
    const std::map<std::string, std::vector<std::string>>& hierarchy) {
    tree_->clear();
    // Holds pointers to the tree's own items, which clear() destroys, so it starts empty for each
    // rebuild and must not outlive it.
    std::map<QString, QTreeWidgetItem*> folders;
    for (const auto& [directory, names] : hierarchy) {
        const bool root = directory == ".";
        QTreeWidgetItem* parent = root ? nullptr : folder_node(qs(directory), folders);
        for (const auto& name : names) {
            auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
            node->setText(0, qs(name));
            node->setIcon(0, fluent_icon(FluentIcon::DOCUMENT));
            // The directory goes in with its separators as given, since folder_node normalises
            // only a copy. Root files carry the bare name, without "./".
            const QString path = root ? qs(name) : qs(directory) + QDir::separator() + qs(name);
            node->setData(0, PATH_ROLE, path);
            node->setToolTip(0, path);
        }
    }
    tree_->expandAll();
}

} // namespace lirane::ui
