/*
 * Shows the shipped polishing prompt and the user's own as a grid of cards, with the selected one
 * displayed above. user_cards_ is the list behind the grid; adding, editing and deleting change
 * it, then store it, rebuild the grid and select a card, in that order. Selecting comes last
 * because it looks the card up among the widgets the rebuild has just made. It also saves the
 * choice together with the prompt's text.
 */
#include "UserInterface/Settings/PolishingSystemPromptPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

#include "Base/ConfigKeys.h"
#include "ModuleFolders/PromptBuilder/PromptBuilderPolishing.h"
#include "UserInterface/Settings/PromptCard.h"
#include "UserInterface/Settings/PromptCardDialog.h"
#include "UserInterface/Widget/CardFrame.h"
#include "UserInterface/Widget/CardSeparator.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/IconWidget.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

QVBoxLayout* card_layout(QWidget* card) {
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->setSpacing(12);
    return layout;
}

QLabel* title_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("cardTitle");
    return label;
}

} // namespace

PolishingSystemPromptPage::PolishingSystemPromptPage(QWidget* parent) : QWidget(parent) {
    setObjectName("polishing_system_prompt_page");
    const Json config = save_config(load_config_from_default());
    // Built from PromptBuilderPolishing each time the page is made and kept apart from
    // user_cards_, so it is not written to the user's list.
    shipped_card_ = {
        {"id", SHIPPED_ID},
        {"name", "通用"},
        {"content", PromptBuilderPolishing::get_system_default(PromptSettings::from(config))},
        {"type", "system"}};
    user_cards_ = Json::array();
    // Entries without an id are left out, as cards are found, edited and deleted by id. The next
    // store_user_cards writes the list without them.
    for (const Json& card : setting_value(config, config_key::POLISHING_USER_PROMPT_DATA))
        if (card.is_object() && card.contains("id"))
            user_cards_.push_back(card);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);

    auto* current = new CardFrame(this);
    auto* current_layout = card_layout(current);
    auto* head = new QHBoxLayout();
    auto* pin = new IconWidget(fluent_icon(FluentIcon::LABEL), 18, current);
    head->addWidget(pin);
    head->addWidget(title_label(tr_ui("当前提示词"), current));
    head->addStretch(1);
    current_layout->addLayout(head);
    current_layout->addWidget(new CardSeparator(Qt::Horizontal, current));
    auto* name_row = new QHBoxLayout();
    name_row->addWidget(new QLabel(tr_ui("名称："), current));
    name_label_ = new QLabel(current);
    name_label_->setObjectName("current_prompt_name");
    name_row->addWidget(name_label_, 1);
    current_layout->addLayout(name_row);
    content_view_ = new QPlainTextEdit(current);
    content_view_->setReadOnly(true);
    content_view_->setMinimumHeight(200);
    current_layout->addWidget(content_view_, 1);
    layout->addWidget(current, 1);

    auto* square = new CardFrame(this);
    auto* square_layout = card_layout(square);
    auto* square_head = new QHBoxLayout();
    square_head->addWidget(title_label(tr_ui("提示词广场"), square));
    square_head->addStretch(1);
    auto* create =
        new QPushButton(fluent_icon(FluentIcon::ADD, Qt::white), tr_ui("创建新提示词"), square);
    create->setObjectName("create_prompt");
    create->setProperty("primary", true);
    // A null id asks open_dialog for a new card.
    connect(create, &QPushButton::clicked, this, [this] { open_dialog(Json()); });
    square_head->addWidget(create);
    square_layout->addLayout(square_head);
    auto* scroll = new QScrollArea(square);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_area_ = new QWidget(scroll);
    grid_ = new QGridLayout(grid_area_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(15);
    grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(grid_area_);
    square_layout->addWidget(scroll, 1);
    layout->addWidget(square, 3);

    rebuild_grid();
    const Json stored = setting_value(config, config_key::POLISHING_PROMPT_SELECTION);
    // A missing selection, or the id of a card that no longer exists, falls back to the shipped
    // card. As select also saves, building the page renews the stored prompt text from the chosen
    // card.
    const Json wanted = stored.is_object() ? stored.value("last_selected_id", Json()) : Json();
    select(card_widget(wanted) ? wanted : Json(SHIPPED_ID));
}

Json PolishingSystemPromptPage::default_config() const {
    return config_defaults_for(
        {config_key::POLISHING_PROMPT_SELECTION, config_key::POLISHING_USER_PROMPT_DATA});
}

// The shipped card comes first, and this order is the order of the grid.
std::vector<Json> PolishingSystemPromptPage::cards() const {
    std::vector<Json> all{shipped_card_};
    all.insert(all.end(), user_cards_.begin(), user_cards_.end());
    return all;
}

QString PolishingSystemPromptPage::shown_name() const {
    return name_label_->text();
}

QString PolishingSystemPromptPage::shown_content() const {
    return content_view_->toPlainText();
}

// The returned pointer is good until the next rebuild_grid, which replaces the widgets. Null means
// no card has this id.
PromptCard* PolishingSystemPromptPage::card_widget(const Json& id) const {
    for (PromptCard* card : card_widgets_)
        if (card->record()["id"] == id)
            return card;
    return nullptr;
}

// Makes new widgets from cards() instead of updating the old ones. The new cards have not been
// marked as selected, so callers call select afterwards.
void PolishingSystemPromptPage::rebuild_grid() {
    // The card whose button asked for this is still in its click handler: it goes later.
    for (PromptCard* card : card_widgets_) {
        // Taking a widget out of the layout does not hide it; without hide the old card would stay
        // visible over the grid until it is deleted.
        grid_->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    card_widgets_.clear();
    int index = 0;
    for (const Json& record : cards()) {
        auto* card = new PromptCard(record, grid_area_);
        // The handlers capture their own copy of the id, because record belongs to a temporary
        // list that ends with the loop.
        const Json id = record["id"];
        connect(card, &PromptCard::clicked, this, [this, id] { select(id); });
        connect(card, &PromptCard::edit_requested, this, [this, id] { open_dialog(id); });
        connect(card, &PromptCard::delete_requested, this, [this, id] { delete_user_card(id); });
        // Fills row by row: with three columns, index 4 would land in row 1, column 1, both
        // counted from 0.
        grid_->addWidget(card, index / COLUMNS, index % COLUMNS);
        card_widgets_.push_back(card);
        ++index;
    }
    for (int column = 0; column < COLUMNS; ++column)
        grid_->setColumnStretch(column, 1);
}

// An id without a card leaves the display, the selection and the stored choice untouched.
void PolishingSystemPromptPage::select(const Json& id) {
    PromptCard* chosen = card_widget(id);
    if (!chosen)
        return;
    for (PromptCard* card : card_widgets_)
        card->set_selected(card == chosen);
    selected_id_ = id;
    const Json& record = chosen->record();
    name_label_->setText(qs(record.value("name", "")));
    content_view_->setPlainText(qs(record.value("content", "")));
    // The stored text is a copy of the card's content, so after an edit the card has to be
    // selected again to bring it up to date.
    save_config(
        Json{{config_key::POLISHING_PROMPT_SELECTION.name,
              {{"last_selected_id", id}, {"prompt_content", record.value("content", "")}}}});
}

void PolishingSystemPromptPage::store_user_cards() {
    save_config(Json{{config_key::POLISHING_USER_PROMPT_DATA.name, user_cards_}});
}

// A name or content of nothing but whitespace adds no card, and no message is shown.
void PolishingSystemPromptPage::add_user_card(const QString& name, const QString& content) {
    if (name.trimmed().isEmpty() || content.trimmed().isEmpty())
        return;
    // A fresh UUID, so the new card does not share its id with another one.
    const Json id = ss(QUuid::createUuid().toString(QUuid::WithoutBraces));
    user_cards_.push_back({{"id", id},
                           {"name", ss(name.trimmed())},
                           {"content", ss(content.trimmed())},
                           {"type", "user"}});
    store_user_cards();
    rebuild_grid();
    select(id);
}

// Searches the user's cards only, so the id of the shipped card changes nothing. The edited card
// becomes the selected one, even if another was selected before.
void PolishingSystemPromptPage::edit_user_card(const Json& id, const QString& name,
                                               const QString& content) {
    if (name.trimmed().isEmpty() || content.trimmed().isEmpty())
        return;
    for (Json& card : user_cards_) {
        // Ids are taken to be unique: the first match is changed and the loop ends.
        if (card["id"] != id)
            continue;
        card["name"] = ss(name.trimmed());
        card["content"] = ss(content.trimmed());
        store_user_cards();
        rebuild_grid();
        select(id);
        return;
    }
}

void PolishingSystemPromptPage::delete_user_card(const Json& id) {
    Json kept = Json::array();
    for (const Json& card : user_cards_)
        if (card["id"] != id)
            kept.push_back(card);
    // Equal sizes mean that no card had this id, as with the shipped one, so there is nothing to
    // store or rebuild.
    if (kept.size() == user_cards_.size())
        return;
    user_cards_ = std::move(kept);
    store_user_cards();
    // The selection must be applied again after the rebuild even if a different card was deleted,
    // since the widget that carried the mark is gone. If the selected card itself was deleted, the
    // shipped one takes its place.
    const Json previous = selected_id_;
    rebuild_grid();
    if (previous == id) {
        name_label_->clear();
        content_view_->clear();
        select(SHIPPED_ID);
    } else {
        select(previous);
    }
}

// Serves both creating and editing: a null id, or one without a card, opens an empty dialog and
// ends in a new card.
void PolishingSystemPromptPage::open_dialog(const Json& id) {
    const PromptCard* card = id.is_null() ? nullptr : card_widget(id);
    PromptCardDialog dialog(window(), card ? qs(card->record().value("name", "")) : QString(),
                            card ? qs(card->record().value("content", "")) : QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // After the dialog closes, card only tells the two cases apart and is not dereferenced; the id
    // names the card to change.
    if (card)
        edit_user_card(id, dialog.name(), dialog.content());
    else
        add_user_card(dialog.name(), dialog.content());
}

} // namespace lirane::ui
