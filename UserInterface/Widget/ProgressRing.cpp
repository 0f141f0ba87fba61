/*
 * Draws a value within a range as an arc over a full circle. The setters store their input,
 * limited where needed, and schedule a repaint; paintEvent then derives the arc from fraction()
 * and the centre text from text().
 */
#include "UserInterface/Widget/ProgressRing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

ProgressRing::ProgressRing(QWidget* parent) : QWidget(parent) {
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void ProgressRing::set_range(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses to an empty range, since std::clamp needs ordered
    // bounds.
    maximum_ = std::max(minimum, maximum);
    // A value cut down here does not come back when the range is widened later.
    value_ = std::clamp(value_, minimum_, maximum_);
    update();
}

void ProgressRing::set_value(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    update();
}

void ProgressRing::set_stroke_width(int width) {
    stroke_width_ = std::max(1, width);
    update();
}

void ProgressRing::set_text_visible(bool visible) {
    text_visible_ = visible;
    update();
}

void ProgressRing::set_format(const QString& format) {
    format_ = format;
    update();
}

double ProgressRing::fraction() const {
    if (maximum_ == minimum_)
        return 0.0;
    return static_cast<double>(value_ - minimum_) / (maximum_ - minimum_);
}

QString ProgressRing::text() const {
    QString text = format_;
    // Rounded down, so 199 of 200 shows 99 and 100 appears only at the maximum.
    text.replace("%p", QString::number(static_cast<int>(std::floor(fraction() * 100))));
    text.replace("%v", QString::number(value_));
    text.replace("%m", QString::number(maximum_));
    return text;
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal side = std::min(width(), height());
    // The pen is centred on its path. In a 100-pixel square with stroke 8, the circle starts at 4
    // and is 92 wide, so its outer edge just fits.
    const qreal inset = stroke_width_ / 2.0;
    const QRectF ring((width() - side) / 2 + inset, (height() - side) / 2 + inset,
                      side - stroke_width_, side - stroke_width_);

    QColor track = theme_palette().text;
    track.setAlphaF(is_dark_theme() ? 0.16 : 0.10);
    painter.setPen(QPen(track, stroke_width_, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);

    // A quarter done gives a span of -1440, a 90 degree turn, clockwise because it is negative.
    const double done = fraction();
    if (done > 0) {
        painter.setPen(
            QPen(theme_manager().theme_color(), stroke_width_, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in 1/16 degree, anticlockwise from three o'clock.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(std::round(done * 360 * 16)));
    }

    if (text_visible_) {
        painter.setPen(theme_palette().text);
        painter.drawText(ring, Qt::AlignCenter, text());
    }
}

} // namespace lirane::ui
