#pragma once

#include <QList>
#include <QMargins>
#include <functional>

#include "UserInterface/Widget/CardFrame.h"

class QHBoxLayout;

namespace lirane::ui {

class CardHeading;
class FlowLayout;

// A titled card whose body is a flowing set of widgets (buttons, tags) that wraps with the
// card's width.
class FlowCard : public CardFrame {
    Q_OBJECT
public:
    using Init = std::function<void(FlowCard*)>;

    FlowCard(const QString& title, const QString& description, Init init = {},
             QWidget* parent = nullptr);

    void set_title(const QString& title);
    void set_description(const QString& description);

    // To the flow area.
    void add_widget(QWidget* widget);
    // To the head row, after what is there; a stretch of `stretch` first when above 0.
    void add_widget_to_head(QWidget* widget, int stretch = 0);
    // Removes the flow area's widgets and hands them to the caller.
    QList<QWidget*> take_all_widgets();
    // Removes the flow area's widgets and deletes them.
    void clear_widgets();

protected:
    // How a kind of flow card spaces its parts.
    struct Style {
        QMargins margins;
        int spacing;         // between head, separator and flow area
        int separator_gap;   // extra room above and below the separator
        int heading_spacing; // between title and description
        bool head_stretch;   // a stretch after the heading in the head row
    };
    FlowCard(const QString& title, const QString& description, const Style& style, QWidget* parent);

    QHBoxLayout* head() const { return head_; }

private:
    CardHeading* heading_;
    QHBoxLayout* head_;
    FlowLayout* flow_;
};

} // namespace lirane::ui
