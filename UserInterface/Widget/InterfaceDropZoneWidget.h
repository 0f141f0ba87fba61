#pragma once

#include <QFrame>

class QHBoxLayout;

namespace lirane::ui {

// A framed zone that holds drop areas side by side under a caption (the platform page's
// translation and polishing slots).
class InterfaceDropZoneWidget : public QFrame {
    Q_OBJECT
public:
    explicit InterfaceDropZoneWidget(const QString& description, QWidget* parent = nullptr);

    void add_drop_area(QWidget* widget);

private:
    QHBoxLayout* areas_;
};

} // namespace lirane::ui
