#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace lirane::ui {

// One entry of the navigation panel: a page, a group of pages, or a plain action button such
// as the theme toggle. It paints itself so that the hover fill, the selection bar and the
// compact rail all come from the theme palette rather than the style sheet.
class NavigationItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 36;
    // Entries narrower than this draw only their icon, so the collapse animation hides the
    // labels on its own.
    static constexpr int COMPACT_THRESHOLD = 80;

    NavigationItem(const QIcon& icon, const QString& text, bool selectable,
                   QWidget* parent = nullptr);

    bool is_selectable() const { return selectable_; }
    bool is_selected() const { return selected_; }
    void set_selected(bool selected);

    // Children are indented by their depth while the panel is expanded.
    int depth() const { return depth_; }
    void set_depth(int depth);

    // A group entry shows a chevron that says whether its children are shown.
    bool has_children() const { return has_children_; }
    void set_has_children(bool has_children);
    bool is_expanded() const { return expanded_; }
    void set_expanded(bool expanded);

    // Where the group's chevron is drawn; a click there only folds the group.
    QRect chevron_rect() const;

    QSize sizeHint() const override;
    // As narrow as the compact rail: a long label is elided, it never widens the panel.
    QSize minimumSizeHint() const override { return QSize(40, HEIGHT); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool compact() const { return width() < COMPACT_THRESHOLD; }

    bool selectable_;
    bool selected_ = false;
    int depth_ = 0;
    bool has_children_ = false;
    bool expanded_ = false;
    // The focus ring is for keyboard users only, as in Windows 11: a click shows none.
    bool keyboard_focus_ = false;
};

} // namespace lirane::ui
