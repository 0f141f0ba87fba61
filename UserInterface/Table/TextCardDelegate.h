#pragma once

#include <QStyledItemDelegate>

namespace lirane::ui {

// Paints a row of the text view as a card: the card surface of the theme with the row's texts
// stacked and word-wrapped inside it, as plain text.
class TextCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int CONTENT_MARGIN = 5; // around the list of cards
    static constexpr int CARD_SPACING = 10;  // between cards
    static constexpr int CARD_MARGIN_X = 15;
    static constexpr int CARD_MARGIN_Y = 10;
    static constexpr int TEXT_SPACING = 2; // between the texts of a card
    static constexpr int CARD_RADIUS = 4;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The card's rectangle within the row's rectangle.
    static QRect card_rect(const QRect& row, int row_index);
};

} // namespace lirane::ui
