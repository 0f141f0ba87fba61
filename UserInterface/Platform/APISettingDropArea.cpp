/*
 * Paints a drop target and turns a dropped platform button into an apiDropped signal. The drag
 * events check the MIME type and switch one highlight flag, which paintEvent reads to choose the
 * border and fill. A drop does not change the label: whoever handles the signal has to call
 * set_platform_name.
 */
#include "UserInterface/Platform/APISettingDropArea.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "UserInterface/Platform/DraggableAPIButton.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int RADIUS = 8;
constexpr QColor IDLE_BORDER{0xa0, 0xa0, 0xa0};
constexpr QColor ACTIVE_BORDER{0x00, 0x78, 0xd4};
} // namespace

APISettingDropArea::APISettingDropArea(const QString& setting_key, const QString& text,
                                       QWidget* parent)
    : QFrame(parent), setting_key_(setting_key), platform_(new QLabel(this)) {
    setObjectName("api_drop_area_" + setting_key);
    // Without this Qt delivers no drag or drop events to the widget.
    setAcceptDrops(true);
    setMinimumHeight(88);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);

    auto* title = new QLabel(text, this);
    title->setObjectName("cardTitle");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    platform_->setObjectName("cardDescription");
    platform_->setAlignment(Qt::AlignCenter);
    layout->addWidget(platform_);
    set_platform_name({});
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void APISettingDropArea::set_platform_name(const QString& name) {
    platform_->setText(name.isEmpty() ? tr_ui("拖动一个接口到这里") : name);
}

// Returns the label's text as shown, so with no platform set this is the invitation and not an
// empty string.
QString APISettingDropArea::platform_text() const {
    return platform_->text();
}

void APISettingDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(DraggableAPIButton::MIME_TYPE)) {
        event->ignore();
        return;
    }
    // Accepting the enter event is what lets the move and drop events follow.
    event->acceptProposedAction();
    set_drag_over(true);
}

void APISettingDropArea::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(DraggableAPIButton::MIME_TYPE))
        event->acceptProposedAction();
    else
        event->ignore();
}

void APISettingDropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    set_drag_over(false);
    QFrame::dragLeaveEvent(event);
}

void APISettingDropArea::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, before the
    // format check can return early.
    set_drag_over(false);
    if (!event->mimeData()->hasFormat(DraggableAPIButton::MIME_TYPE)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The tag travels as UTF-8 bytes, matching the toUtf8 in DraggableAPIButton::make_mime_data.
    Q_EMIT apiDropped(setting_key_,
                      QString::fromUtf8(event->mimeData()->data(DraggableAPIButton::MIME_TYPE)));
}

// Repaints on a real change of state, not on repeated calls with the same value.
void APISettingDropArea::set_drag_over(bool over) {
    if (drag_over_ == over)
        return;
    drag_over_ = over;
    update();
}

void APISettingDropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(drag_over_ ? ACTIVE_BORDER : IDLE_BORDER, drag_over_ ? 2 : 1.5,
             drag_over_ ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    // The active fill is the border colour at alpha 20 of 255, about 8 percent, so the text stays
    // readable.
    painter.setBrush(
        drag_over_ ? QColor(ACTIVE_BORDER.red(), ACTIVE_BORDER.green(), ACTIVE_BORDER.blue(), 20)
                   : Qt::transparent);
    // A stroke is centred on its path, so the 2 pixel pen reaches 1 pixel outwards; the inset of
    // 1.5 keeps it from being clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), RADIUS, RADIUS);
}

} // namespace lirane::ui
