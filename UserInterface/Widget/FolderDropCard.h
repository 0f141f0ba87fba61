#pragma once

#include <functional>

#include "UserInterface/Widget/CardFrame.h"

namespace lirane::ui {

class FolderDropArea;

// The project's input: a large drop area for a folder (or file) with the current path.
class FolderDropCard : public CardFrame {
    Q_OBJECT
public:
    using PathChanged = std::function<void(const QString&)>;

    explicit FolderDropCard(const QString& path = {}, PathChanged path_changed = {},
                            QWidget* parent = nullptr);

    // Shows the path without signalling (the page restoring the stored one).
    void setPath(const QString& path);
    QString getPath() const;

    FolderDropArea* drop_area() const { return area_; }

Q_SIGNALS:
    // The user dropped or chose a path, or asked to read the current one again.
    void pathChanged(const QString& path);

private:
    FolderDropArea* area_;
};

} // namespace lirane::ui
