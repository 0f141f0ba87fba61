/*
 * Draws a loading panel that ends itself. It starts with the ring spinning; its owner can change
 * the texts as the work goes on, each change resizing and centring the panel again, and then
 * reports DONE or FAILED through set_state. That swaps the ring for a mark, and after a pause and
 * a fade the panel deletes itself, so the owner must not use a plain pointer to it after that.
 */
#include "UserInterface/EditView/LoadStateTip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include "UserInterface/Widget/BusyIndicator.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/IconWidget.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int MARK = 20;
} // namespace

LoadStateTip::LoadStateTip(const QString& title, const QString& content, QWidget* parent)
    : QFrame(parent), ring_(new BusyIndicator(this)), mark_(new IconWidget({}, MARK, this)),
      title_(new QLabel(title, this)), content_(new QLabel(content, this)) {
    setObjectName("load_state_tip");
    setAttribute(Qt::WA_StyledBackground, false);
    ring_->setFixedSize(MARK, MARK);
    ring_->set_stroke_width(2.5);
    mark_->hide();
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Plain text keeps a title or message containing angle brackets from being read as rich text.
    title_->setTextFormat(Qt::PlainText);
    content_->setTextFormat(Qt::PlainText);
    content_->setObjectName("cardDescription");

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(title_);
    text->addWidget(content_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 18, 10);
    layout->setSpacing(12);
    layout->addWidget(ring_, 0, Qt::AlignVCenter);
    layout->addWidget(mark_, 0, Qt::AlignVCenter);
    layout->addLayout(text, 1);
    // The colours are read while painting, so a repaint is enough to follow a theme change.
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
    ring_->start();
}

void LoadStateTip::set_title(const QString& title) {
    title_->setText(title);
    adjustSize();
    place();
}

void LoadStateTip::set_content(const QString& content) {
    content_->setText(content);
    adjustSize();
    place();
}

QString LoadStateTip::title() const {
    return title_->text();
}

QString LoadStateTip::content() const {
    return content_->text();
}

void LoadStateTip::set_state(State state) {
    state_ = state;
    if (state == State::BUSY)
        return;
    ring_->stop();
    ring_->hide();
    mark_->set_icon(state == State::DONE ? fluent_icon(FluentIcon::SUCCESS_FILLED, {15, 138, 83})
                                         : fluent_icon(FluentIcon::ERROR_FILLED, {196, 43, 28}));
    mark_->show();
    // With the tip as its context, the timer is dropped if the tip is deleted first. Otherwise
    // deletion follows about 1700 ms after the call: 1500 lingering plus 200 fading.
    QTimer::singleShot(LINGER_MS, this, [this] {
        auto* effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", this);
        fade->setDuration(200);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
        fade->start();
    });
}

void LoadStateTip::place(int top) {
    if (!parentWidget())
        return;
    adjustSize();
    // A tip 300 wide in a parent 1000 wide lands at x = 500 - 150 = 350.
    move(parentWidget()->width() / 2 - width() / 2, top);
}

void LoadStateTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemePalette& colours = theme_palette();
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    // Half a pixel inward, so the one-pixel border falls on whole pixels and is not cut at the
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace lirane::ui
