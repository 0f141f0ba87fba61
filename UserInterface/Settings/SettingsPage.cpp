/*
 * Builds a scrolling page of setting cards and keeps three things in step: the controls, the
 * settings_ copy held in memory and the stored configuration. Each add function creates a card
 * that loads its value from settings_, hooks its changes to a save, and records its key through
 * bind. A derived page adds its cards in its constructor and calls finish_page last, because that
 * step writes defaults for the keys recorded so far. Later changes pass through store, or through
 * the grouped save of exclusive switches.
 */
#include "UserInterface/Settings/SettingsPage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "UserInterface/Widget/CardSeparator.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/PushButtonCard.h"
#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/SwitchButton.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Clamps while the value is still a long long, so the cast cannot overflow: 5000000000 with a
// maximum of 9999999 gives 9999999. minimum must not exceed maximum.
int clamped(long long value, int minimum, int maximum) {
    return static_cast<int>(std::clamp<long long>(value, minimum, maximum));
}

} // namespace

// settings_ is the page's own copy, taken once here. Only changes made through this page update
// it.
SettingsPage::SettingsPage(const QString& route_key, QWidget* parent)
    : QWidget(parent), settings_(config_store()->settings()) {
    setObjectName(route_key);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    layout_ = new QVBoxLayout(content);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(8);
    scroll->setWidget(content);
}

// at() throws for a key without a default, so each bound or owned key needs an entry in
// config_defaults().
Json SettingsPage::default_config() const {
    Json defaults = Json::object();
    for (const auto& key : keys_)
        defaults[key] = config_defaults().at(key);
    for (const auto& key : owned_keys_)
        defaults[key] = config_defaults().at(key);
    return defaults;
}

void SettingsPage::own_key(const char* key) {
    owned_keys_.emplace_back(key);
}

// A name already set is kept. A card bound to several keys is therefore named after the first,
// while all of them enter keys_.
void SettingsPage::bind(const char* key, QWidget* control) {
    if (control->objectName().isEmpty())
        control->setObjectName(key);
    keys_.emplace_back(key);
}

// settings_ must change before the folder descriptions are rebuilt, because their text functions
// may read it; the other order would show the previous folder.
void SettingsPage::store(const char* key, const Json& value) {
    save_config(Json{{key, value}});
    settings_[key] = value;
    update_task_note();
    update_folder_descriptions();
}

SwitchButtonCard* SettingsPage::add_switch(Setting<bool> key, const char* title,
                                           const char* description) {
    // The first lambda captures locals by reference and may run only before this function returns.
    // The second outlives the call, so it copies key. The other add functions follow the same
    // pattern.
    auto* card = new SwitchButtonCard(
        tr_ui(title), tr_ui(description),
        [&](SwitchButtonCard* c) { c->set_checked(setting_value(settings_, key)); },
        [this, key](SwitchButtonCard*, bool checked) { store(key, checked); });
    bind(key, card);
    add_card(card);
    return card;
}

SpinCard* SettingsPage::add_spin(Setting<long long> key, const char* title, const char* description,
                                 int minimum, int maximum) {
    auto* card = new SpinCard(
        tr_ui(title), tr_ui(description),
        [&](SpinCard* c) {
            // The range goes first, since a Qt spin box cuts a value to the range it has at that
            // moment.
            c->set_range(minimum, maximum);
            c->set_value(clamped(setting_value(settings_, key), minimum, maximum));
        },
        [this, key](SpinCard*, int value) { store(key, value); });
    bind(key, card);
    add_card(card);
    return card;
}

LineEditCard* SettingsPage::add_text(Setting<std::string> key, const char* title,
                                     const char* description, const char* placeholder) {
    auto* card = new LineEditCard(
        tr_ui(title), tr_ui(description),
        [&](LineEditCard* c) { c->set_text(qs(setting_value(settings_, key))); },
        [this, key](LineEditCard*, const QString& text) { store(key, ss(text.trimmed())); });
    if (placeholder)
        card->set_placeholder_text(tr_ui(placeholder));
    bind(key, card);
    add_card(card);
    return card;
}

ComboBoxCard* SettingsPage::add_choice(Setting<std::string> key, const char* title,
                                       const char* description,
                                       const std::vector<Choice>& choices) {
    QStringList labels;
    for (const auto& choice : choices)
        labels << choice.label;
    auto* card = new ComboBoxCard(
        tr_ui(title), tr_ui(description), labels,
        [&](ComboBoxCard* c) {
            // The position in choices doubles as the list index: with values "a", "b", "c" and "b"
            // stored, found - begin is 1.
            const std::string stored = setting_value(settings_, key);
            const auto found = std::find_if(choices.begin(), choices.end(),
                                            [&](const Choice& ch) { return ch.value == stored; });
            c->set_current_index(
                found == choices.end() ? 0 : static_cast<int>(found - choices.begin()));
        },
        [this, key, choices](ComboBoxCard* c, const QString&) {
            // A combo box without a current entry reports -1, which must not be used as an index
            // into choices.
            const int index = c->combo_box()->currentIndex();
            if (index >= 0 && index < static_cast<int>(choices.size()))
                store(key, choices[static_cast<std::size_t>(index)].value);
        });
    bind(key, card);
    add_card(card);
    return card;
}

ComboBoxCard*
SettingsPage::add_exclusive_switches(const char* title, const char* description,
                                     const std::vector<std::pair<QString, Setting<bool>>>& entries,
                                     const ShownEntry& shown) {
    QStringList labels;
    for (const auto& entry : entries)
        labels << entry.first;
    auto* card = new ComboBoxCard(
        tr_ui(title), tr_ui(description), labels,
        [&](ComboBoxCard* c) {
            // `shown` decides alone when given; its result is used as an index and must lie within
            // entries.
            if (shown) {
                c->set_current_index(static_cast<int>(shown(settings_)));
                return;
            }
            const auto on = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
                return setting_value(settings_, entry.second);
            });
            c->set_current_index(on == entries.end() ? 0 : static_cast<int>(on - entries.begin()));
        },
        [this, entries](ComboBoxCard* c, const QString&) {
            const int chosen = c->combo_box()->currentIndex();
            if (chosen < 0)
                return;
            // All keys go into one object and one save, so the switches change together. Choosing
            // index 1 of three stores false, true, false.
            Json changed = Json::object();
            for (std::size_t i = 0; i < entries.size(); ++i)
                changed[entries[i].second.name] = static_cast<int>(i) == chosen;
            save_config(changed);
            settings_.update(changed);
            update_task_note();
        });
    // Every key is bound to the one card, so finish_page fills the defaults of all of them.
    for (const auto& entry : entries)
        bind(entry.second, card);
    add_card(card);
    return card;
}

PushButtonCard* SettingsPage::add_folder(Setting<std::string> key, const char* title,
                                         const char* description, FolderText shown) {
    const QString prefix = tr_ui(description) + " ";
    if (!shown)
        shown = [this, key] { return qs(setting_value(settings_, key)); };
    auto take = [this, key](PushButtonCard*, const QString& folder) {
        // A cancelled chooser returns an empty string, which leaves the stored folder as it was.
        const QString trimmed = folder.trimmed();
        if (!trimmed.isEmpty())
            store(key, ss(trimmed)); // updates the description
    };
    auto* card = new PushButtonCard(
        tr_ui(title), prefix + shown(),
        [](PushButtonCard* c) {
            c->set_text(tr_ui("选择文件夹"));
            c->set_icon(fluent_icon(FluentIcon::FOLDER));
        },
        [this, take](PushButtonCard* c) {
            const QString folder = QFileDialog::getExistingDirectory(this, tr_ui("选择文件夹"));
            take(c, folder);
        },
        take);
    // `shown` is moved only now, after the card's first description has called it. The entry lets
    // later updates reach this card.
    folder_cards_.push_back({card, prefix, std::move(shown)});
    bind(key, card);
    add_card(card);
    return card;
}

// Starts from the saved prefix rather than the current description, so repeated updates don't
// append one folder after another.
void SettingsPage::update_folder_descriptions() {
    for (const auto& folder : folder_cards_)
        folder.card->set_description(folder.prefix + folder.shown());
}

SwitchButton* SettingsPage::add_inline_switch(SettingCard* card, Setting<bool> key,
                                              const char* on_text, const char* off_text) {
    auto* button = new SwitchButton(card);
    button->set_on_text(tr_ui(on_text));
    button->set_off_text(tr_ui(off_text));
    // Set before the connection is made, so loading the stored value does not trigger a save.
    button->setChecked(setting_value(settings_, key));
    connect(button, &SwitchButton::toggled, this,
            [this, key](bool checked) { store(key, checked); });
    card->add_spacing(8);
    card->add_widget(button);
    bind(key, button);
    return button;
}

// The cards are created without a parent; from here the scrolled widget owns them and deletes them
// with the page.
void SettingsPage::add_card(QWidget* card, int stretch) {
    card->setParent(layout_->parentWidget());
    layout_->addWidget(card, stretch);
}

void SettingsPage::add_separator() {
    layout_->addWidget(new CardSeparator(Qt::Horizontal, layout_->parentWidget()));
}

void SettingsPage::note_changes_apply_to_next_task() {
    task_note_ =
        new QLabel(tr_ui("任务正在进行：它使用开始时的设置，此处的修改将从下一个任务开始生效"),
                   layout_->parentWidget());
    task_note_->setObjectName("cardDescription");
    task_note_->setWordWrap(true);
    // Position 0 puts the note on top even when cards were added earlier.
    layout_->insertWidget(0, task_note_);
    update_task_note();
}

void SettingsPage::finish_page(bool trailing_stretch) {
    if (trailing_stretch)
        layout_->addStretch(1);
    // Keys bound or owned after this call would miss their defaults in the stored settings.
    save_config(fill_config(load_config(), default_config()));
}

void SettingsPage::showEvent(QShowEvent* event) {
    update_task_note();
    // A project opened since the page was last shown may write elsewhere.
    update_folder_descriptions();
    QWidget::showEvent(event);
}

void SettingsPage::update_task_note() {
    // The pointer is null on pages that never asked for the note. Every status other than IDLE
    // counts as a running task.
    if (task_note_)
        task_note_->setVisible(work_status.load() != Status::IDLE);
}

} // namespace lirane::ui
