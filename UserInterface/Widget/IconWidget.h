#pragma once

#include <QIcon>
#include <QWidget>

namespace lirane::ui {

// An icon of a fixed size, painted afresh each time: a pixmap in a label would keep the
// colour of the theme it was made in and blur on high-density screens.
class IconWidget : public QWidget {
    Q_OBJECT
public:
    explicit IconWidget(const QIcon& icon = {}, int size = 20, QWidget* parent = nullptr);

    void set_icon(const QIcon& icon);
    const QIcon& icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
};

} // namespace lirane::ui
