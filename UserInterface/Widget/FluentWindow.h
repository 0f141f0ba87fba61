#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/NavigationPanel.h"

class QAbstractButton;
class QStackedWidget;

namespace lirane::ui {

// The frame of the main window: the navigation panel on the left and, on the right, the pages
// in a stack on a rounded area of their own, as Windows 11 apps lay themselves out. Pages are
// known by their object name, which is also their route key in the panel.
class FluentWindow : public QWidget {
    Q_OBJECT
public:
    using NavigationPosition = lirane::ui::NavigationPosition;

    explicit FluentWindow(QWidget* parent = nullptr);

    // Adds `page` to the stack and an entry for it to the panel; the first page added is shown.
    // With `parent_page` the entry hangs under that page's entry, which becomes a group that
    // folds its children. Throws std::invalid_argument when the page has no object name, its
    // name is taken, or `parent_page` was not added before.
    void add_sub_interface(QWidget* page, FluentIcon icon, const QString& text,
                           NavigationPosition position = NavigationPosition::TOP,
                           QWidget* parent_page = nullptr);
    void add_separator(NavigationPosition position = NavigationPosition::TOP);

    // An entry that runs `on_click` and is never selected (a theme toggle, a dialog). Its object
    // name is `route_key`; the returned button may be relabelled or disabled.
    QAbstractButton*
    add_navigation_button(const QString& route_key, FluentIcon icon, const QString& text,
                          std::function<void()> on_click,
                          NavigationPosition position = NavigationPosition::BOTTOM);
    // A bottom entry with a round avatar and a caption.
    QAbstractButton* add_avatar_button(const QString& route_key, const QPixmap& avatar,
                                       const QString& caption, std::function<void()> on_click);

    // Throws std::invalid_argument for a page that was never added.
    void switch_to(QWidget* page);
    QWidget* current_page() const;
    // The panel entry of a route key (nullptr when there is none).
    QWidget* navigation_entry(const QString& route_key) const;

    NavigationPanel* navigation_panel() const { return panel_; }
    QStackedWidget* stacked_widget() const { return stack_; }

Q_SIGNALS:
    void current_page_changed(QWidget* page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavigationPanel* panel_;
    QStackedWidget* stack_;
    std::map<QString, QWidget*> pages_;
    // Route keys by page, as they were when added: a page renamed later still resolves.
    std::map<const QWidget*, QString> route_keys_;
};

} // namespace lirane::ui
