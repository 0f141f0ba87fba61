#include "UserInterface/Widget/NoteBlock.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lirane::ui {

namespace {

constexpr qreal FOLD = 15;
constexpr qreal RADIUS = 10;
constexpr int TEXT_INSET = 10;

// The notes' type: Microsoft YaHei where it is installed (Windows), otherwise the interface's
// own font, which the system's font fallback completes with CJK glyphs.
QFont note_font(const QFont& base) {
    static const bool has_yahei = QFontDatabase().families().contains("Microsoft YaHei");
    QFont font = has_yahei ? QFont("Microsoft YaHei") : base;
    font.setPointSize(9);
    return font;
}

QColor with_alpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

} // namespace

NoteBlock::NoteBlock(const QStringList& lines, const QColor& color, QWidget* parent)
    : QWidget(parent), lines_(lines), color_(color) {
    setMinimumSize(95, MIN_HEIGHT);
    // Notes share out the row's width but keep their height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(needed_height());
}

int NoteBlock::needed_height() const {
    const int text =
        QFontMetrics(note_font(font())).lineSpacing() * static_cast<int>(lines_.size());
    return std::max(MIN_HEIGHT, text + 2 * TEXT_INSET + static_cast<int>(FOLD));
}

void NoteBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal l = box.left(), t = box.top(), r = box.right(), b = box.bottom();

    // The sheet: rounded corners except the top-right one, which is cut off by the fold.
    QPainterPath sheet;
    sheet.moveTo(l + RADIUS, t);
    sheet.lineTo(r - FOLD, t);
    sheet.lineTo(r, t + FOLD);
    sheet.lineTo(r, b - RADIUS);
    sheet.arcTo(r - 2 * RADIUS, b - 2 * RADIUS, 2 * RADIUS, 2 * RADIUS, 0, -90);
    sheet.lineTo(l + RADIUS, b);
    sheet.arcTo(l, b - 2 * RADIUS, 2 * RADIUS, 2 * RADIUS, -90, -90);
    sheet.lineTo(l, t + RADIUS);
    sheet.arcTo(l, t, 2 * RADIUS, 2 * RADIUS, 180, -90);
    sheet.closeSubpath();

    const QPen border(with_alpha(color_.darker(130), 170), 1);
    painter.setPen(border);
    painter.setBrush(with_alpha(color_, 170));
    painter.drawPath(sheet);

    // The folded-over corner, a little lighter, with its two edges.
    QPainterPath fold;
    fold.moveTo(r - FOLD, t);
    fold.lineTo(r - FOLD, t + FOLD);
    fold.lineTo(r, t + FOLD);
    fold.closeSubpath();
    painter.setBrush(with_alpha(color_.lighter(120), 185));
    painter.drawPath(fold);

    painter.setPen(Qt::black);
    painter.setFont(note_font(font()));
    painter.drawText(rect().adjusted(TEXT_INSET, TEXT_INSET, -TEXT_INSET, -TEXT_INSET),
                     Qt::AlignCenter | Qt::TextWordWrap, lines_.join('\n'));
}

} // namespace lirane::ui
