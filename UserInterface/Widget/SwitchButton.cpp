/*
 * Paints a toggle switch by hand on top of QAbstractButton, which keeps the checked state and
 * handles clicks and keys. Painting reads that state, the hover state and the current theme afresh
 * each time, so a change only has to request a repaint. The size is computed from both state
 * texts, and the painting uses the same track and gap constants, so the two must change together.
 */
#include "UserInterface/Widget/SwitchButton.h"

#include <QPainter>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int TRACK_WIDTH = 40;
constexpr int TRACK_HEIGHT = 20;
constexpr int TEXT_GAP = 12;
} // namespace

SwitchButton::SwitchButton(QWidget* parent)
    : QAbstractButton(parent), on_text_(tr_ui("开")), off_text_(tr_ui("关")) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the mouse enters or leaves; without it the hover colours and the
    // larger knob could show late.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
    // The state text depends on the state.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

void SwitchButton::set_on_text(const QString& text) {
    on_text_ = text;
    // The size hint depends on both texts, so the layout must ask again even if the text being
    // replaced is not the one on show.
    updateGeometry();
    update();
}

void SwitchButton::set_off_text(const QString& text) {
    off_text_ = text;
    updateGeometry();
    update();
}

QString SwitchButton::state_text() const {
    return isChecked() ? on_text_ : off_text_;
}

QSize SwitchButton::sizeHint() const {
    // Room for the longer text, so the switch does not move when the text changes.
    const QFontMetrics metrics(font());
    const int text_width =
        std::max(metrics.horizontalAdvance(on_text_), metrics.horizontalAdvance(off_text_));
    // The gap counts only when there is a text: a longest text of 30 pixels gives 40 + 12 + 30 =
    // 82, two empty texts give just 40.
    const int width = TRACK_WIDTH + (text_width > 0 ? TEXT_GAP + text_width : 0);
    return {width, std::max(TRACK_HEIGHT, metrics.height())};
}

bool SwitchButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void SwitchButton::paintEvent(QPaintEvent*) {
    const ThemePalette& palette = theme_palette();
    const QColor accent = theme_manager().theme_color();
    const bool hovered = underMouse();
    const qreal disabled_opacity = isEnabled() ? 1.0 : 0.4;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(disabled_opacity);

    // The half-pixel inset keeps the one-pixel outline sharp and inside the widget. The track
    // becomes 39 by 19, so its radius is 9.5.
    const QRectF track(0.5, (height() - TRACK_HEIGHT) / 2.0 + 0.5, TRACK_WIDTH - 1,
                       TRACK_HEIGHT - 1);
    const qreal radius = track.height() / 2;
    QColor knob_colour;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered ? accent.lighter(110) : accent);
        knob_colour = Qt::white;
    } else {
        painter.setPen(QPen(palette.secondary_text, 1));
        painter.setBrush(hovered ? palette.subtle_fill : Qt::transparent);
        knob_colour = palette.secondary_text;
    }
    painter.drawRoundedRect(track, radius, radius);

    // The knob grows a little under the mouse, as Windows 11 switches do.
    const qreal knob = hovered && isEnabled() ? 14 : 12;
    // The knob sits at the centre of the rounded end: x is 39.5 - 9.5 = 30 when on and 0.5 + 9.5 =
    // 10 when off.
    const qreal centre_x = isChecked() ? track.right() - radius : track.left() + radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(knob_colour);
    painter.drawEllipse(QPointF(centre_x, track.center().y()), knob / 2, knob / 2);

    const QString text = state_text();
    if (!text.isEmpty()) {
        painter.setPen(palette.text);
        painter.drawText(
            QRect(TRACK_WIDTH + TEXT_GAP, 0, width() - TRACK_WIDTH - TEXT_GAP, height()),
            Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

} // namespace lirane::ui
