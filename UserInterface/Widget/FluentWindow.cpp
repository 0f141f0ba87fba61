/*
 * Builds the main window's frame: a navigation panel beside a stack of pages, tied together by
 * route keys. Registering a page files it in the panel, in both maps and in the stack, so a key
 * leads to its page and a page to its key. A click in the panel comes back as a route key, is
 * turned into a page and goes through switch_to, the same path that code calls take. Plain buttons
 * also live in the panel, but they have no page and enter neither map. The window paints the
 * panel's colour itself and leaves the page backdrop to StackArea.
 */
#include "UserInterface/Widget/FluentWindow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <stdexcept>

#include "UserInterface/Widget/NavigationItem.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr int STACK_RADIUS = 8;

// The pages' backdrop: one shade off the panel, with a rounded corner and a hairline border
// only where it meets the panel (the other edges run into the window's own frame).
class StackArea : public QWidget {
public:
    explicit StackArea(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName("fluent_stack_area");
    }

protected:
    // Only the top left corner should look rounded. The rectangle is therefore stretched 16 pixels
    // past the right and bottom edges, where the widget clips it: at 800 by 600 the right corners
    // start to curve at about x = 808, out of sight. The 0.5 offset centres the one pixel pen on
    // the first pixel row and column, which keeps the hairline crisp. Colours are read on each
    // paint, so a theme change needs only a repaint.
    void paintEvent(QPaintEvent*) override {
        const ThemePalette& colours = theme_palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, STACK_RADIUS * 2, STACK_RADIUS * 2);
        painter.setPen(QPen(colours.border, 1));
        painter.setBrush(colours.window);
        painter.drawRoundedRect(area, STACK_RADIUS, STACK_RADIUS);
    }
};

// The avatar cut to a circle, at a size that stays sharp on high-density screens.
QPixmap round_avatar(const QPixmap& avatar) {
    constexpr int SIZE = 96;
    QPixmap round(SIZE, SIZE);
    round.fill(Qt::transparent);
    // Without an avatar the button still gets a fully transparent picture, so its icon keeps its
    // place.
    if (avatar.isNull())
        return round;
    QPainter painter(&round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, SIZE, SIZE));
    painter.setClipPath(circle);
    painter.drawPixmap(
        QRect(0, 0, SIZE, SIZE),
        avatar.scaled(SIZE, SIZE, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return round;
}

} // namespace

// The stack starts without a parent and is adopted by the area when it joins that layout. The
// panel needs no stretch, since the right column's stretch of 1 takes the spare width.
FluentWindow::FluentWindow(QWidget* parent)
    : QWidget(parent), panel_(new NavigationPanel(this)), stack_(new QStackedWidget) {
    auto* area = new StackArea(this);
    auto* area_layout = new QHBoxLayout(area);
    // One pixel inside the border, so pages never paint over it.
    area_layout->setContentsMargins(1, 1, 0, 0);
    area_layout->addWidget(stack_);
    stack_->setObjectName("fluent_stacked_widget");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    auto* right = new QVBoxLayout;
    // A little air above the pages lets the rounded corner show under the title bar.
    right->setContentsMargins(0, 8, 0, 0);
    right->addWidget(area);
    layout->addLayout(right, 1);

    // The panel knows only keys. at() throws std::out_of_range for a key without a page, so only
    // page entries may raise this signal.
    connect(panel_, &NavigationPanel::item_requested, this,
            [this](const QString& route_key) { switch_to(pages_.at(route_key)); });
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { update(); });
}

// All checks run before anything is stored, so a refused page leaves the maps and the stack as
// they were. The steps after the panel has accepted the key must stay together, because switch_to
// relies on the maps and the stack agreeing.
void FluentWindow::add_sub_interface(QWidget* page, FluentIcon icon, const QString& text,
                                     NavigationPosition position, QWidget* parent_page) {
    if (!page)
        throw std::invalid_argument("A page to add to the navigation is missing.");
    const QString route_key = page->objectName();
    if (route_key.isEmpty()) {
        throw std::invalid_argument("The page \"" + text.toStdString() +
                                    "\" has no object name to serve as its route key.");
    }
    if (route_keys_.count(page) > 0)
        throw std::invalid_argument("The page \"" + route_key.toStdString() +
                                    "\" was added twice.");
    QString parent_key;
    if (parent_page) {
        // The parent's key comes from the map and not from its object name, so a parent renamed
        // since it was added is still found.
        const auto found = route_keys_.find(parent_page);
        if (found == route_keys_.end()) {
            throw std::invalid_argument("The page \"" + route_key.toStdString() +
                                        "\" hangs under a page that was not added before.");
        }
        parent_key = found->second;
    }
    // The panel checks the key and throws before the page joins the stack.
    panel_->add_item(route_key, new NavigationItem(fluent_icon(icon), text, true), position,
                     parent_key);
    pages_[route_key] = page;
    route_keys_[page] = route_key;
    // The stack takes ownership of the page by reparenting it.
    stack_->addWidget(page);
    // QStackedWidget makes its first page current by itself, so this call is there to select the
    // panel entry. switch_to then finds the page already showing and returns without emitting
    // current_page_changed; whoever needs the first page must ask current_page().
    if (stack_->count() == 1)
        switch_to(page);
}

void FluentWindow::add_separator(NavigationPosition position) {
    panel_->add_separator(position);
}

// The key is not entered in pages_, so this entry cannot be a target of switch_to. An empty
// on_click is left unconnected, as calling an empty std::function would throw; the caller can
// connect to the returned button instead.
QAbstractButton* FluentWindow::add_navigation_button(const QString& route_key, FluentIcon icon,
                                                     const QString& text,
                                                     std::function<void()> on_click,
                                                     NavigationPosition position) {
    auto* button = new NavigationItem(fluent_icon(icon), text, false);
    button->setObjectName(route_key);
    panel_->add_item(route_key, button, position);
    if (on_click)
        connect(button, &QAbstractButton::clicked, this, [on_click] { on_click(); });
    return button;
}

QAbstractButton* FluentWindow::add_avatar_button(const QString& route_key, const QPixmap& avatar,
                                                 const QString& caption,
                                                 std::function<void()> on_click) {
    auto* button = new NavigationItem(QIcon(round_avatar(avatar)), caption, false);
    button->setObjectName(route_key);
    button->setIconSize(QSize(24, 24));
    panel_->add_item(route_key, button, NavigationPosition::BOTTOM);
    if (on_click)
        connect(button, &QAbstractButton::clicked, this, [on_click] { on_click(); });
    return button;
}

// The panel is updated before the early return, so its selection is put right even when the page
// is already showing. The signal follows the change, so a slot that calls current_page() sees the
// new page, and it is sent only when the page really changes.
void FluentWindow::switch_to(QWidget* page) {
    const auto found = route_keys_.find(page);
    if (found == route_keys_.end())
        throw std::invalid_argument("Only a page added to the navigation can be shown.");
    panel_->set_current_item(found->second);
    if (stack_->currentWidget() == page)
        return;
    stack_->setCurrentWidget(page);
    Q_EMIT current_page_changed(page);
}

QWidget* FluentWindow::current_page() const {
    return stack_->currentWidget();
}

QWidget* FluentWindow::navigation_entry(const QString& route_key) const {
    return panel_->item(route_key);
}

void FluentWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme_palette().navigation);
}

} // namespace lirane::ui
