#pragma once

#include <QIcon>

#include "UserInterface/Widget/FlowCard.h"

namespace lirane::ui {

class IconWidget;

// A group of platform buttons under an icon, a title and a description (the platform page's
// local, online and custom groups).
class APITypeCard : public FlowCard {
    Q_OBJECT
public:
    using Init = std::function<void(APITypeCard*)>;

    APITypeCard(const QString& title, const QString& description, const QIcon& icon = {},
                QWidget* parent = nullptr, Init init = {});

    // Puts the icon at the front of the head row when the card had none.
    void set_icon(const QIcon& icon);

private:
    IconWidget* icon_ = nullptr;
};

} // namespace lirane::ui
