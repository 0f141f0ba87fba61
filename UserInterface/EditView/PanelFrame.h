#pragma once

#include <QFrame>

namespace lirane::ui {

// A large rounded panel in the card colours (the project page's file tree and tab area).
// Unlike the small cards it does not light up under the mouse, which would flicker over a
// whole side of the page.
class PanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lirane::ui
