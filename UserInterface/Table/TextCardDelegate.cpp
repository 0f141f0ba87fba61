/*
 * Draws one row of the text view as a rounded card and tells the view how tall that row must be.
 * sizeHint() and paint() share card_rect(), text_height() and the same margins, so the height
 * reserved for a row matches the texts stacked in it. A change to the stacking in one has to be
 * repeated in the other.
 */
#include "UserInterface/Table/TextCardDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Measuring and drawing must use the same flags, or the lines would wrap at different places and
// the reserved height would no longer fit.
constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Room for any wrapped text when measuring.
constexpr int UNBOUNDED = 1 << 24;

int text_height(const QFontMetrics& metrics, int width, const QString& text) {
    const int height =
        metrics.boundingRect(QRect(0, 0, width, UNBOUNDED), TEXT_FLAGS, text).height();
    // An empty text still takes one line.
    return std::max(height, metrics.height());
}

} // namespace

// The first row gets a top margin as well; later rows rely on the spacing left below the card
// before them.
QRect TextCardDelegate::card_rect(const QRect& row, int row_index) {
    const int top = row_index == 0 ? CONTENT_MARGIN : 0;
    return row.adjusted(CONTENT_MARGIN, top, -CONTENT_MARGIN, -CARD_SPACING);
}

void TextCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const ThemePalette& colours = theme_palette();
    const QRect card = card_rect(option.rect, index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(colours.border);
    painter->setBrush(colours.card);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp
    // under antialiasing and inside the card.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), CARD_RADIUS, CARD_RADIUS);

    painter->setFont(option.font);
    painter->setPen(colours.text);
    const QFontMetrics metrics(option.font);
    const int width = card.width() - 2 * CARD_MARGIN_X;
    int y = card.top() + CARD_MARGIN_Y;
    for (const QString& text : index.data().toStringList()) {
        const int height = text_height(metrics, width, text);
        painter->drawText(QRect(card.left() + CARD_MARGIN_X, y, width, height), TEXT_FLAGS, text);
        y += height + TEXT_SPACING;
    }
    painter->restore();
}

QSize TextCardDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QRect card = card_rect(option.rect, index.row());
    const QFontMetrics metrics(option.font);
    // The floor keeps the wrap width positive when the column is narrower than the card's side
    // margins.
    const int width = std::max(card.width() - 2 * CARD_MARGIN_X, metrics.averageCharWidth());
    const QStringList texts = index.data().toStringList();
    int height = 2 * CARD_MARGIN_Y + TEXT_SPACING * (static_cast<int>(texts.size()) - 1);
    for (const QString& text : texts) {
        height += text_height(metrics, width, text);
    }
    // The difference of the two heights is the space outside the card, whatever the current row
    // height is. For row 0 with texts 16 and 32 pixels high, the card needs 20 + 2 + 48 = 70, and
    // the margin of 5 and spacing of 10 make it 85.
    return {option.rect.width(), height + option.rect.height() - card.height()};
}

} // namespace lirane::ui
