/*
 * Builds a card with an icon and title row above a body that derived cards fill, and turns mouse
 * events into clicked(). A press records whether the left button started it; the release checks
 * that record, its own button and its position before emitting.
 */
#include "UserInterface/Widget/MonitorCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "UserInterface/Widget/IconWidget.h"

namespace lirane::ui {

MonitorCard::MonitorCard(const QString& title, const QIcon& icon, QWidget* parent, Clicked clicked)
    : CardFrame(parent), icon_(new IconWidget({}, 18, this)), title_(new QLabel(title, this)),
      body_(new QVBoxLayout) {
    title_->setObjectName("monitorTitle");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(icon_);
    top->addWidget(title_);
    top->addStretch(1);
    layout->addLayout(top);

    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(8);
    // The stretch factor gives the body the card's spare height, while the title row keeps its
    // own.
    layout->addLayout(body_, 1);

    // Goes through set_icon() so that a null icon is hidden from the start.
    set_icon(icon);
    if (clicked)
        connect(this, &MonitorCard::clicked, this, clicked);
}

void MonitorCard::set_title(const QString& title) {
    title_->setText(title);
}

QString MonitorCard::title() const {
    return title_->text();
}

void MonitorCard::set_icon(const QIcon& icon) {
    icon_->set_icon(icon);
    icon_->setVisible(!icon.isNull());
}

void MonitorCard::mousePressEvent(QMouseEvent* event) {
    // Assigned on each press, so pressing another button during a left press cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    CardFrame::mousePressEvent(event);
}

void MonitorCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press that ends outside the card is a cancelled click, as with buttons.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    CardFrame::mouseReleaseEvent(event);
    // Emitted last, when the pressed state is cleared and the base class has handled the release,
    // so a handler finds the card at rest.
    if (click)
        Q_EMIT clicked();
}

} // namespace lirane::ui
