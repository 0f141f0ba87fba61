#pragma once

#include <QFrame>

namespace lirane::ui {

// A thin sunken line between the parts of a card. It is named "cardSeparator" so the theme
// style sheets draw it in the theme's border colour.
class CardSeparator : public QFrame {
    Q_OBJECT
public:
    explicit CardSeparator(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
};

} // namespace lirane::ui
