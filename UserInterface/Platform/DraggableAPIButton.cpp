#include "UserInterface/Platform/DraggableAPIButton.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "UserInterface/Widget/FluentIcon.h"

namespace lirane::ui {

namespace {
constexpr int CHEVRON_SIZE = 10;
constexpr int CHEVRON_MARGIN = 10;
constexpr int ICON_GAP = 4;
// Icon and text are centred; to keep clear of the chevron (and a small gap) on the right,
// they may take the width less that room on both sides.
constexpr int CONTENT_ROOM =
    DraggableAPIButton::WIDTH - 2 * (CHEVRON_MARGIN + CHEVRON_SIZE + ICON_GAP);
} // namespace

DraggableAPIButton::DraggableAPIButton(const QString& text, const QString& api_tag, QWidget* parent)
    : QPushButton(parent), api_tag_(api_tag), name_(text) {
    setObjectName("api_button_" + api_tag);
    setFixedWidth(WIDTH);
    setToolTip(text);
    refresh_text();
    connect(this, &QPushButton::clicked, this, &DraggableAPIButton::show_menu);
}

void DraggableAPIButton::set_menu(QMenu* menu) {
    if (menu && !menu->parent())
        menu->setParent(this, menu->windowFlags());
    menu_ = menu;
}

QMimeData* DraggableAPIButton::make_mime_data() const {
    auto* data = new QMimeData;
    data->setData(MIME_TYPE, api_tag_.toUtf8());
    data->setText(name_);
    return data;
}

void DraggableAPIButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        press_position_ = event->pos();
        pressed_ = true;
    }
    QPushButton::mousePressEvent(event);
}

void DraggableAPIButton::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
        (event->pos() - press_position_).manhattanLength() < QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    pressed_ = false;
    // The drag takes the release, so the button would otherwise stay pressed and never click.
    setDown(false);
    auto* drag = new QDrag(this);
    drag->setMimeData(make_mime_data());
    const QPixmap picture = grab();
    drag->setPixmap(picture);
    drag->setHotSpot(event->pos());
    drag->exec(Qt::CopyAction);
}

void DraggableAPIButton::show_menu() {
    if (menu_)
        menu_->popup(mapToGlobal(QPoint(0, height())));
}

void DraggableAPIButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect chevron(width() - CHEVRON_MARGIN - CHEVRON_SIZE, (height() - CHEVRON_SIZE) / 2,
                        CHEVRON_SIZE, CHEVRON_SIZE);
    fluent_icon(FluentIcon::CHEVRON_DOWN).paint(&painter, chevron);
}

void DraggableAPIButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    refresh_text();
}

// The style sheet sets the font when the button is polished, after it was built.
void DraggableAPIButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refresh_text();
}

// Long names are cut with an ellipsis; the tooltip keeps them whole.
void DraggableAPIButton::refresh_text() {
    const int room = CONTENT_ROOM - (icon().isNull() ? 0 : iconSize().width() + ICON_GAP);
    setText(fontMetrics().elidedText(name_, Qt::ElideRight, room));
}

} // namespace lirane::ui
