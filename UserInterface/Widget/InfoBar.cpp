/*
 * Shows a short message as a toast over a window, coloured by its kind. The four named helpers
 * lead to show_message, which checks the thread, hands the new bar to the window's InfoBarManager,
 * shows it and starts its timer. A bar ends either by fading out or by its close button, and both
 * ways meet in finish, which signals and deletes it once. Fill and border are looked up on each
 * paint, but the icon is a ready-made pixmap and must be rebuilt when the theme changes.
 */
#include "UserInterface/Widget/InfoBar.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBarManager.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int ROW = 32; // the close button's side; one line of text is centred on it
constexpr int ICON = 16;
constexpr int SPACING = 12;
constexpr int MIN_HEIGHT = 48;
// Space around and between the parts that are not text: margins, icon, close button.
constexpr int CHROME = 16 + ICON + SPACING + SPACING + ROW + 8;

// Holds both themes' colours; the caller picks the pair with is_dark_theme().
struct KindStyle {
    FluentIcon icon;
    QColor light_fill, dark_fill, light_icon, dark_icon;
};

KindStyle style_of(InfoBarKind kind) {
    switch (kind) {
    case InfoBarKind::SUCCESS:
        return {FluentIcon::SUCCESS_FILLED, QColor(0xdf, 0xf6, 0xdd), QColor(0x39, 0x3d, 0x1b),
                QColor(0x0f, 0x7b, 0x0f), QColor(0x6c, 0xcb, 0x5f)};
    case InfoBarKind::WARNING:
        return {FluentIcon::WARNING_FILLED, QColor(0xff, 0xf4, 0xce), QColor(0x43, 0x35, 0x19),
                QColor(0x9d, 0x5d, 0x00), QColor(0xfc, 0xe1, 0x00)};
    case InfoBarKind::ERROR:
        return {FluentIcon::ERROR_FILLED, QColor(0xfd, 0xe7, 0xe9), QColor(0x44, 0x27, 0x26),
                QColor(0xc4, 0x2b, 0x1c), QColor(0xff, 0x99, 0xa4)};
    case InfoBarKind::INFO:
        // Leaves the switch for the shared return below, because this kind's icon colour is not
        // fixed but read from the theme at each call.
        break;
    }
    // Information carries the accent, as Windows does.
    const QColor accent = theme_manager().theme_color();
    return {FluentIcon::INFO_FILLED, QColor(0xf6, 0xf6, 0xf6), QColor(0x2b, 0x2b, 0x2b), accent,
            accent.lighter(140)};
}

// Widgets may be used only on the application's own thread. A missing application counts as a
// failure too, as there is then no interface thread to compare with.
void require_interface_thread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        throw std::logic_error(
            "A toast can only be shown from the interface thread; post it there first.");
    }
}

} // namespace

// The parent owns the bar, and the bar deletes itself when it closes, so callers must not delete
// the returned pointer or rely on it after closed(). A negative duration leaves the bar up until
// it is closed by hand; 0 starts the fade as soon as the event loop runs.
InfoBar* InfoBar::show_message(InfoBarKind kind, const QString& title, const QString& content,
                               QWidget* parent, int duration_ms) {
    require_interface_thread();
    if (!parent)
        throw std::invalid_argument("A toast needs a window to show over.");
    auto* bar = new InfoBar(kind, title, content, parent);
    InfoBarManager::of(parent)->add(bar);
    bar->show();
    bar->raise();
    // The bar is the timer's context object, so a bar closed and deleted early takes the pending
    // call with it.
    if (duration_ms >= 0)
        QTimer::singleShot(duration_ms, bar, &InfoBar::fade_out);
    return bar;
}

InfoBar* InfoBar::info(const QString& title, const QString& content, QWidget* parent,
                       int duration_ms) {
    return show_message(InfoBarKind::INFO, title, content, parent, duration_ms);
}

InfoBar* InfoBar::success(const QString& title, const QString& content, QWidget* parent,
                          int duration_ms) {
    return show_message(InfoBarKind::SUCCESS, title, content, parent, duration_ms);
}

InfoBar* InfoBar::warning(const QString& title, const QString& content, QWidget* parent,
                          int duration_ms) {
    return show_message(InfoBarKind::WARNING, title, content, parent, duration_ms);
}

InfoBar* InfoBar::error(const QString& title, const QString& content, QWidget* parent,
                        int duration_ms) {
    return show_message(InfoBarKind::ERROR, title, content, parent, duration_ms);
}

InfoBar::InfoBar(InfoBarKind kind, const QString& title, const QString& content, QWidget* parent)
    : QFrame(parent), kind_(kind), icon_(new QLabel(this)), title_(new QLabel(title, this)),
      content_(new QLabel(content, this)), text_layout_(new QBoxLayout(QBoxLayout::LeftToRight)),
      close_button_(new QToolButton(this)) {
    setObjectName("info_bar");
    refresh_icon();
    // A toast that stays while the theme is switched takes on the new colours.
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] {
        refresh_icon();
        update();
    });
    icon_->setFixedSize(ICON, ROW);
    icon_->setAlignment(Qt::AlignCenter);

    title_->setObjectName("info_bar_title");
    content_->setObjectName("info_bar_content");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Messages often quote file names and model answers; show them as written.
    title_->setTextFormat(Qt::PlainText);
    content_->setTextFormat(Qt::PlainText);
    // Hiding an empty label takes it and its spacing out of the layout, and fit_width then counts
    // it as zero wide.
    title_->setVisible(!title.isEmpty());
    content_->setVisible(!content.isEmpty());

    // The cast holds because the initialiser list creates this button as a QToolButton.
    auto* close = static_cast<QToolButton*>(close_button_);
    close->setObjectName("info_bar_close_button");
    close->setIcon(fluent_icon(FluentIcon::CLOSE));
    close->setIconSize(QSize(12, 12));
    close->setAutoRaise(true);
    close->setFixedSize(ROW, ROW);
    close->setCursor(Qt::PointingHandCursor);
    // The close button goes straight to finish and skips the fade.
    connect(close, &QToolButton::clicked, this, &InfoBar::finish);

    // One line of text is as tall as the row, so it sits centred beside icon and button.
    const int text_inset = (ROW - fontMetrics().height()) / 2;
    // With a font 16 pixels high the inset is (32 - 16) / 2 = 8 above and below, so one line fills
    // exactly the 32 of ROW.
    text_layout_->setContentsMargins(0, text_inset, 0, text_inset);
    text_layout_->setSpacing(SPACING);
    text_layout_->addWidget(title_, 0, Qt::AlignTop);
    text_layout_->addWidget(content_, 1, Qt::AlignTop);

    auto* layout = new QHBoxLayout(this);
    // These margins, the spacing and the icon and button sizes are summed up in CHROME: 16 + 16 +
    // 12 + 12 + 32 + 8 = 96. Change them together, or fit_width misjudges the room left for text.
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(SPACING);
    layout->addWidget(icon_, 0, Qt::AlignTop);
    layout->addLayout(text_layout_, 1);
    layout->addWidget(close, 0, Qt::AlignTop);
}

void InfoBar::refresh_icon() {
    const KindStyle style = style_of(kind_);
    const QColor colour = is_dark_theme() ? style.dark_icon : style.light_icon;
    icon_->setPixmap(fluent_icon(style.icon, colour).pixmap(ICON, ICON));
}

QString InfoBar::title() const {
    return title_->text();
}

QString InfoBar::content() const {
    return content_->text();
}

// Measures the text as one line and falls back to title above content, both wrapped, when that is
// too wide. A title of 60 and a content of 200 need 96 + 60 + 12 + 200 + 2 = 370: with a limit of
// 400 the bar is 370 wide on one line, with 300 it is 300 wide and stacked.
void InfoBar::fit_width(int max_width) {
    const QFontMetrics bold_metrics(title_->font());
    // isVisibleTo asks whether the label would show along with the bar, so measuring also works
    // before the bar itself is shown.
    const int title_width = title_->isVisibleTo(this) ? bold_metrics.horizontalAdvance(title()) : 0;
    const int content_width =
        content_->isVisibleTo(this) ? content_->fontMetrics().horizontalAdvance(content()) : 0;
    const int gap = title_width > 0 && content_width > 0 ? SPACING : 0;
    const int one_line = CHROME + title_width + gap + content_width + 2;
    const bool fits = one_line <= max_width;

    text_layout_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    text_layout_->setSpacing(fits ? SPACING : 4);
    title_->setWordWrap(!fits);
    content_->setWordWrap(!fits);
    const int width = fits ? one_line : max_width;
    setFixedWidth(width);
    // The height depends on direction, wrapping and width, so it is asked for last, after the
    // layout has taken these in. The minimum of 48 is one row of 32 with its margins of 8 above
    // and below.
    layout()->activate();
    setFixedHeight(std::max(MIN_HEIGHT, layout()->totalHeightForWidth(width)));
}

void InfoBar::fade_out() {
    // A fade already running is not restarted, and a finished bar waiting for deletion gets no new
    // effect.
    if (fade_ || finished_)
        return;
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    fade_ = new QPropertyAnimation(effect, "opacity", this);
    fade_->setDuration(200);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    // The end of the animation closes the bar, so a faded bar does not linger as an invisible
    // widget over the window.
    connect(fade_, &QPropertyAnimation::finished, this, &InfoBar::finish);
    fade_->start();
}

void InfoBar::finish() {
    // The close button may be clicked during a fade, whose end would call this again; the flag
    // keeps closed() to one emission.
    if (finished_)
        return;
    finished_ = true;
    hide();
    Q_EMIT closed();
    // Deletion waits for the event loop, because this can run inside a signal of the bar's own
    // button or animation, and listeners of closed() still find a live object.
    deleteLater();
}

void InfoBar::paintEvent(QPaintEvent*) {
    const KindStyle style = style_of(kind_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme_palette().border, 1));
    painter.setBrush(is_dark_theme() ? style.dark_fill : style.light_fill);
    // Half a pixel of inset centres the one pixel border on the pixel grid and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace lirane::ui
