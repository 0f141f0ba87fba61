#pragma once

#include <QWidget>
#include <vector>

#include "Base/Base.h"

class QGridLayout;
class QLabel;
class QPlainTextEdit;

namespace lirane::ui {

class PromptCard;

// Chooses the base prompt of polishing among the shipped one and the user's own prompt cards,
// and adds, edits and deletes the user's cards. The selection is stored with the selected
// card's content, which is what a polishing task sends.
class PolishingSystemPromptPage : public QWidget, public Base {
    Q_OBJECT
public:
    static constexpr int SHIPPED_ID = 10001;
    static constexpr int COLUMNS = 3;

    explicit PolishingSystemPromptPage(QWidget* parent = nullptr);

    Json default_config() const override;

    // The cards in grid order: the shipped one, then the user's.
    std::vector<Json> cards() const;
    Json selected_id() const { return selected_id_; }
    QString shown_name() const;
    QString shown_content() const;
    PromptCard* card_widget(const Json& id) const;

    void select(const Json& id);
    // What the add and edit dialogs do once saved; a blank name or content changes nothing.
    void add_user_card(const QString& name, const QString& content);
    void edit_user_card(const Json& id, const QString& name, const QString& content);
    void delete_user_card(const Json& id);

private:
    void rebuild_grid();
    void open_dialog(const Json& id);
    void store_user_cards();

    Json shipped_card_;
    Json user_cards_;
    Json selected_id_;
    QLabel* name_label_;
    QPlainTextEdit* content_view_;
    QWidget* grid_area_;
    QGridLayout* grid_;
    std::vector<PromptCard*> card_widgets_;
};

} // namespace lirane::ui
