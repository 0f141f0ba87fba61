#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace lirane::ui {

class NavigationItem;

// Where an entry sits in the panel: TOP and SCROLL entries share the scrolling middle part
// (TOP ones first), BOTTOM entries stay pinned to the foot of the panel.
enum class NavigationPosition { TOP, SCROLL, BOTTOM };

// The navigation panel of the main window: a menu button that folds the panel into an
// icon-only rail, the page entries (with groups that fold their children), and the bottom
// buttons. It knows entries by route key and says which page was asked for; the window owns
// the pages.
class NavigationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int EXPANDED_WIDTH = 226;
    static constexpr int COMPACT_WIDTH = 48;

    explicit NavigationPanel(QWidget* parent = nullptr);

    // Takes ownership of `item`. A child (non-empty `parent_key`) goes right after its
    // parent's last descendant, whatever `position` says. Throws std::invalid_argument for an
    // empty or taken route key or an unknown parent.
    void add_item(const QString& route_key, NavigationItem* item, NavigationPosition position,
                  const QString& parent_key = {});
    void add_separator(NavigationPosition position);

    NavigationItem* item(const QString& route_key) const;
    bool contains(const QString& route_key) const { return entries_.count(route_key) > 0; }

    // Marks the entry selected and unfolds the groups above it so the selection is visible.
    void set_current_item(const QString& route_key);
    QString current_route_key() const { return current_; }

    void set_group_expanded(const QString& route_key, bool expanded);

    bool is_expanded() const { return expanded_; }
    // Animated when asked, so the very first layout can be set without a visible slide.
    void set_expanded(bool expanded, bool animated = true);
    NavigationItem* menu_button() const { return menu_button_; }

Q_SIGNALS:
    // A selectable entry was clicked; plain buttons run their own callbacks instead.
    void item_requested(const QString& route_key);
    void expanded_changed(bool expanded);

private:
    struct Entry {
        NavigationItem* item = nullptr;
        QString parent;
        std::vector<QString> children;
    };

    QVBoxLayout* layout_for(NavigationPosition position) const;
    void on_item_clicked(const QString& route_key);
    void update_children_visibility(const QString& route_key);
    QWidget* last_descendant(const QString& route_key) const;

    std::map<QString, Entry> entries_;
    QString current_;
    bool expanded_ = true;
    NavigationItem* menu_button_;
    QScrollArea* scroll_area_;
    QVBoxLayout* top_layout_;
    QVBoxLayout* scroll_layout_;
    QVBoxLayout* bottom_layout_;
    QVariantAnimation* width_animation_;
};

} // namespace lirane::ui
