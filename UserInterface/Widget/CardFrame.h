#pragma once

#include <QFrame>

namespace lirane::ui {

// The rounded, bordered surface every card stands on. Its look (fill, 1-px border, hover tint,
// corner radius) comes from the "Cards" section of the theme style sheets, which select on the
// card classes, so a theme switch restyles every card without code here.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);
};

} // namespace lirane::ui
