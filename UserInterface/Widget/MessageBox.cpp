/*
 * Lays out and paints a modal question in one of two forms, chosen in the constructor by whether
 * there is a parent. With one, the dialog covers the parent's window, follows its moves and
 * resizes through an event filter, and paints the dimming around a centred panel. Without one, the
 * dialog shrinks to the panel. showEvent() sets the geometry first and then fits the panel, and
 * paintEvent() draws the backgrounds from the geometry that results.
 */
#include "UserInterface/Widget/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariant>
#include <algorithm>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {
constexpr int MIN_WIDTH = 360;
constexpr int MAX_WIDTH = 540;
constexpr int PADDING = 24;
constexpr int RADIUS = 8;
} // namespace

MessageBox::MessageBox(const QString& title, const QString& content, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr), panel_(new QWidget(this)),
      footer_(new QWidget(panel_)), title_(new QLabel(title, panel_)),
      content_(new QLabel(content, panel_)), yes_button_(new QPushButton(tr_ui("确定"), footer_)),
      cancel_button_(new QPushButton(tr_ui("取消"), footer_)) {
    if (parent) {
        // A frameless see-through window laid over the parent window: its dimmed backdrop
        // is the mask, and the panel floats in the middle.
        covered_ = parent->window();
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        // The covered window can move or change size while the box is open; the filter lets the
        // mask follow it.
        covered_->installEventFilter(this);
    }
    setWindowTitle(title);
    setModal(true);

    panel_->setObjectName("message_box_panel");
    title_->setObjectName("message_box_title");
    content_->setObjectName("message_box_content");
    QFont title_font = title_->font();
    title_font.setBold(true);
    title_font.setPixelSize(20);
    title_->setFont(title_font);
    title_->setWordWrap(true);
    content_->setWordWrap(true);
    content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only what the caller wrote: a message quoting a file's text must not turn into markup.
    title_->setTextFormat(Qt::PlainText);
    content_->setTextFormat(Qt::PlainText);

    yes_button_->setObjectName("message_box_yes_button");
    yes_button_->setProperty("primary", true);
    yes_button_->setDefault(true);
    cancel_button_->setObjectName("message_box_cancel_button");
    connect(yes_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);

    auto* footer_layout = new QHBoxLayout(footer_);
    footer_layout->setContentsMargins(PADDING, PADDING, PADDING, PADDING);
    footer_layout->setSpacing(8);
    footer_layout->addWidget(yes_button_, 1);
    footer_layout->addWidget(cancel_button_, 1);

    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(PADDING, PADDING, PADDING, PADDING);
    body->setSpacing(12);
    body->addWidget(title_);
    body->addWidget(content_);
    layout->addLayout(body);
    layout->addWidget(footer_);

    // The colours are read in paintEvent(), so a repaint is enough to take on a new theme.
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

void MessageBox::set_yes_text(const QString& text) {
    yes_button_->setText(text);
}

void MessageBox::set_cancel_text(const QString& text) {
    cancel_button_->setText(text);
}

// Escape still rejects the box, so exec_confirmed() can return false even with a single button.
void MessageBox::hide_cancel_button() {
    cancel_button_->hide();
}

bool MessageBox::exec_confirmed() {
    return exec() == QDialog::Accepted;
}

void MessageBox::fit_panel() {
    // As wide as the longest line needs, within bounds, so short questions stay compact and
    // long ones wrap instead of spreading across the screen.
    const int natural =
        std::max(title_->fontMetrics().horizontalAdvance(title_->text()),
                 content_->fontMetrics()
                     .boundingRect(QRect(0, 0, MAX_WIDTH, 10000), 0, content_->text())
                     .width()) +
        2 * PADDING;
    // With 48 of padding, a 200 wide line gives 248 and is raised to 360, a 450 wide one gives
    // 498, and a 600 wide one gives 648, is cut to 540 and wraps.
    const int width = std::clamp(natural, MIN_WIDTH, MAX_WIDTH);
    panel_->layout()->activate();
    // The labels wrap, so the height depends on the width and can only be asked for once that is
    // settled.
    const int height = panel_->layout()->totalHeightForWidth(width);
    panel_->resize(width, height);
    // With no window to cover, the dialog is exactly as large as the panel, and the centring below
    // comes to (0, 0).
    if (!has_mask())
        setFixedSize(width, height);
    panel_->move((this->width() - width) / 2, (this->height() - height) / 2);
}

void MessageBox::cover_window() {
    if (covered_)
        setGeometry(covered_->geometry());
}

void MessageBox::showEvent(QShowEvent* event) {
    // The window has to be covered first, because fit_panel() centres the panel in the dialog's
    // current size.
    cover_window();
    fit_panel();
    QDialog::showEvent(event);
    yes_button_->setFocus();
}

void MessageBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the position is renewed here; the panel keeps the size that fit_panel() gave it.
    panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
}

bool MessageBox::eventFilter(QObject* watched, QEvent* event) {
    // Changes while the box is hidden can be ignored, since showEvent() takes the geometry afresh.
    if (watched == covered_ && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        cover_window();
    }
    return QDialog::eventFilter(watched, event);
}

void MessageBox::paintEvent(QPaintEvent*) {
    const ThemePalette& colours = theme_palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (has_mask())
        painter.fillRect(rect(), QColor(0, 0, 0, is_dark_theme() ? 120 : 90));

    // The half-pixel inset puts the one-pixel border on whole pixels: for a panel at x = 100 the
    // line is centred on 100.5 and covers 100 to 101.
    const QRectF panel = QRectF(panel_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = has_mask() ? RADIUS : 0;
    QPainterPath outline;
    outline.addRoundedRect(panel, radius, radius);
    painter.fillPath(outline, colours.card);
    // The footer is a shade darker, as in Windows 11 dialogs.
    painter.save();
    // Clipping to the outline keeps the footer's square corners from showing outside the panel's
    // rounded ones.
    painter.setClipPath(outline);
    // The footer's geometry is relative to the panel, so the panel's position is added to get
    // dialog coordinates.
    painter.fillRect(QRectF(footer_->geometry()).translated(panel_->pos()), colours.window);
    painter.restore();
    if (has_mask()) {
        // Drawn after both fills so that neither covers the border.
        painter.setPen(QPen(colours.border, 1));
        painter.drawPath(outline);
    }
}

} // namespace lirane::ui
