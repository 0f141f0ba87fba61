#pragma once

#include "UserInterface/EditView/PanelFrame.h"

class QStackedWidget;
class QTabBar;
class QToolButton;

namespace lirane::ui {

// The right side of the project page: a row of closable tabs with a view button at its end,
// over a stack of pages. Tab i always shows page i; a page's object name is its tab's route
// key (a file's storage path, or a result tab's key).
class PageCard : public PanelFrame {
    Q_OBJECT
public:
    static constexpr int MAX_TAB_WIDTH = 160;

    explicit PageCard(QWidget* parent = nullptr);

    // Adds the page under its route key (also set as its object name) with a tab, and selects
    // it. The card owns the page from now on.
    void add_page(QWidget* page, const QString& route_key, const QString& text);
    // The page with that route key, or null.
    QWidget* find_page(const QString& route_key) const;
    // The page whose tab shows that text, or null.
    QWidget* find_page_by_text(const QString& text) const;
    void select_page(QWidget* page);
    // Puts a new page under the tab at `index` (same route key and text) and destroys the old.
    void replace_page(int index, QWidget* page);
    // Removes the tab and destroys its page.
    void close_tab(int index);
    QWidget* current_page() const;
    QString current_tab_text() const;
    int count() const;

    QTabBar* tab_bar() const { return tabs_; }
    QStackedWidget* stack() const { return stack_; }
    QToolButton* view_button() const { return view_button_; }

Q_SIGNALS:
    void view_requested();

private:
    void apply_tab_style();

    QTabBar* tabs_;
    QToolButton* view_button_;
    QStackedWidget* stack_;
};

} // namespace lirane::ui
