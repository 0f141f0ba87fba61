/*
 * Keeps a tab bar and a page stack in step, index for index. Switching tabs drives the stack
 * through currentChanged, while adding, replacing and closing change the pages directly. Neither
 * widget knows of the other, so code that adds, removes or moves an entry in one must do the same
 * in the other. Pages are looked up by object name, which holds the route key, or by tab text.
 */
#include "UserInterface/EditView/PageCard.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PageCard::PageCard(QWidget* parent)
    : PanelFrame(parent), tabs_(new QTabBar(this)), view_button_(new QToolButton(this)),
      stack_(new QStackedWidget(this)) {
    setObjectName("page_card");
    tabs_->setObjectName("page_tab_bar");
    tabs_->setTabsClosable(false); // each tab gets a close button of our own
    tabs_->setMovable(false);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideMiddle);
    tabs_->setDrawBase(false);
    view_button_->setObjectName("page_view_button");
    view_button_->setIcon(fluent_icon(FluentIcon::VIEW));
    view_button_->setIconSize(QSize(16, 16));
    view_button_->setAutoRaise(true);
    view_button_->setFixedSize(32, 32);
    view_button_->setToolTip(tr_ui("以文本视图查看当前标签页"));

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(4);
    head->addWidget(tabs_, 1);
    head->addWidget(view_button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(head);
    layout->addWidget(stack_, 1);

    apply_tab_style();
    // The colours are written into the style sheet as text, so a theme change has to build it
    // again.
    connect(&theme_manager(), &ThemeManager::theme_changed, this, [this] { apply_tab_style(); });
    // Brings up the page of a newly selected tab. The range check also covers -1, which Qt sends
    // when the last tab is gone.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < stack_->count())
            stack_->setCurrentIndex(index);
    });
    connect(tabs_, &QTabBar::tabCloseRequested, this, &PageCard::close_tab);
    connect(view_button_, &QToolButton::clicked, this, &PageCard::view_requested);
}

// The selected tab stands out as a lighter surface joined to the page below it.
void PageCard::apply_tab_style() {
    tabs_->setStyleSheet(QString("QTabBar#page_tab_bar::tab { max-width: %1px; "
                                 "border-top-left-radius: 5px; border-top-right-radius: 5px; }"
                                 "QTabBar#page_tab_bar::tab:selected { background-color: %2; }")
                             .arg(MAX_TAB_WIDTH)
                             .arg(is_dark_theme() ? "rgba(255, 255, 255, 0.1)" : "#ffffff"));
}

// Does not look for a page already under the key. Two pages with one key would both stay open, and
// find_page would return only the first, so a caller that wants one page per key asks find_page
// beforehand.
void PageCard::add_page(QWidget* page, const QString& route_key, const QString& text) {
    page->setObjectName(route_key);
    // The page goes in before its tab: the first tab of an empty bar becomes current at once, and
    // the currentChanged handler would find no page for it yet.
    stack_->addWidget(page);
    const int index = tabs_->addTab(text);
    tabs_->setTabToolTip(index, route_key);
    tabs_->setTabData(index, route_key);
    // Qt's own close mark is drawn black in both themes; this one follows the theme.
    auto* close = new QToolButton(tabs_);
    close->setObjectName("page_tab_close_button");
    close->setIcon(fluent_icon(FluentIcon::CLOSE));
    close->setIconSize(QSize(10, 10));
    close->setFixedSize(18, 18);
    close->setStyleSheet("QToolButton#page_tab_close_button { padding: 0; }");
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr_ui("关闭"));
    // Looks up the tab by its button at the time of the click. An index captured here would go
    // stale: once tab 0 is closed, the tab added at index 2 sits at 1.
    connect(close, &QToolButton::clicked, this, [this, close] {
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabs_->tabButton(i, QTabBar::RightSide) == close) {
                close_tab(i);
                return;
            }
        }
    });
    tabs_->setTabButton(index, QTabBar::RightSide, close);
    select_page(page);
}

QWidget* PageCard::find_page(const QString& route_key) const {
    for (int i = 0; i < stack_->count(); ++i) {
        if (stack_->widget(i)->objectName() == route_key)
            return stack_->widget(i);
    }
    return nullptr;
}

QWidget* PageCard::find_page_by_text(const QString& text) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i) == text)
            return stack_->widget(i);
    }
    return nullptr;
}

// A page that is not in the stack is ignored. The stack is also set directly, because the tab bar
// sends no currentChanged when the tab is already the current one.
void PageCard::select_page(QWidget* page) {
    const int index = stack_->indexOf(page);
    if (index < 0)
        return;
    tabs_->setCurrentIndex(index);
    stack_->setCurrentIndex(index);
}

void PageCard::replace_page(int index, QWidget* page) {
    if (index < 0 || index >= stack_->count())
        return;
    QWidget* old = stack_->widget(index);
    // Read before the stack changes, since inserting and removing pages can move its current
    // index.
    const bool current = stack_->currentIndex() == index;
    page->setObjectName(old->objectName());
    // The new page takes the index and pushes the old one to the next, so removing the old
    // restores the numbering. At index 1 of three pages, the old page moves to 2 and the last to
    // 3, then the last returns to 2. The tab is never touched.
    stack_->insertWidget(index, page);
    stack_->removeWidget(old);
    delete old;
    if (current)
        stack_->setCurrentIndex(index);
}

// An index out of range is ignored. Pointers to the page obtained earlier, from find_page or
// current_page, are invalid after this call.
void PageCard::close_tab(int index) {
    if (index < 0 || index >= stack_->count())
        return;
    QWidget* page = stack_->widget(index);
    stack_->removeWidget(page);
    // Gone at once, so a later open of the same file builds a fresh page under the same name.
    delete page;
    tabs_->removeTab(index);
    // The stack and the tab bar each choose a new current entry when one is removed, so the tab
    // bar's choice is applied last. If the third tab is showing and the first is closed, both end
    // at index 1. With no tab left the index is -1 and the stack is left alone.
    if (tabs_->currentIndex() >= 0)
        stack_->setCurrentIndex(tabs_->currentIndex());
}

QWidget* PageCard::current_page() const {
    return tabs_->count() == 0 ? nullptr : stack_->currentWidget();
}

QString PageCard::current_tab_text() const {
    return tabs_->count() == 0 ? QString() : tabs_->tabText(tabs_->currentIndex());
}

int PageCard::count() const {
    return tabs_->count();
}

} // namespace lirane::ui
