/*
 * Wraps a FolderDropArea in a card and passes its signal on as pathChanged, to which the optional
 * callback is connected like any other listener.
 */
#include "UserInterface/Widget/FolderDropCard.h"

#include <QVBoxLayout>

#include "UserInterface/Widget/FolderDropArea.h"

namespace lirane::ui {

FolderDropCard::FolderDropCard(const QString& path, PathChanged path_changed, QWidget* parent)
    : CardFrame(parent), area_(new FolderDropArea(this)) {
    setMinimumHeight(350);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(area_);
    // An empty path is skipped so the area's placeholder stays; a given one is shown without
    // reaching the callback.
    if (!path.isEmpty())
        area_->set_path(path);
    connect(area_, &FolderDropArea::path_changed, this, &FolderDropCard::pathChanged);
    if (path_changed)
        connect(this, &FolderDropCard::pathChanged, this, path_changed);
}

void FolderDropCard::setPath(const QString& path) {
    area_->set_path(path);
}

QString FolderDropCard::getPath() const {
    return area_->path();
}

} // namespace lirane::ui
