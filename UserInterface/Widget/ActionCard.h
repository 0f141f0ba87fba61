#pragma once

#include <QIcon>

#include "UserInterface/Widget/SettingCard.h"

class QLabel;
class QPushButton;

namespace lirane::ui {

// A card that starts something (open a project, continue a task): title and description, the
// name of the project it applies to when there is one, and one button.
class ActionCard : public SettingCard {
    Q_OBJECT
public:
    ActionCard(const QString& title, const QString& description, const QString& button_text,
               const QIcon& icon = {}, QWidget* parent = nullptr);

    // Shows "项目: <name>"; an empty name hides the caption.
    void set_project_name(const QString& name);
    void hide_project_name();

    QPushButton* button() const { return button_; }
    QLabel* project_label() const { return project_label_; }

Q_SIGNALS:
    // The button was pressed.
    void clicked();

private:
    QLabel* project_label_;
    QPushButton* button_;
};

} // namespace lirane::ui
