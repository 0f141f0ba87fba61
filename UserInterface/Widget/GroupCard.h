#pragma once

#include <functional>

#include "UserInterface/Widget/CardFrame.h"

class QVBoxLayout;

namespace lirane::ui {

class CardHeading;

// A titled group of rows stacked one under the other (a page's option block), split by
// separators where the page asks for them.
class GroupCard : public CardFrame {
    Q_OBJECT
public:
    using Init = std::function<void(GroupCard*)>;

    GroupCard(const QString& title, const QString& description, Init init = {},
              QWidget* parent = nullptr);

    void set_title(const QString& title);
    void set_description(const QString& description);

    void addWidget(QWidget* widget, int stretch = 0);
    // A sunken line with 4 pixels above and below.
    void addSeparator();

private:
    CardHeading* heading_;
    QVBoxLayout* area_;
};

} // namespace lirane::ui
