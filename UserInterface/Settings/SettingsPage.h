#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Base.h"
#include "Base/ConfigKeys.h"

class QLabel;
class QVBoxLayout;

namespace lirane::ui {

class ComboBoxCard;
class LineEditCard;
class PushButtonCard;
class SettingCard;
class SpinCard;
class SwitchButton;
class SwitchButtonCard;

// A page of settings cards, each bound to one settings key. A page names a card's key and its
// kind; this class does the rest: the card shows the stored value (or the default), every
// change of the control stores its key at once, and once the page is built the defaults of
// its keys are filled into the settings file. Every bound control is named after its key, so
// callers and tests find it with findChild.
//
// The cards sit in a scrolling stack (spacing 8, margins 24), so a long page never runs past
// the window.
class SettingsPage : public QWidget, public Base {
    Q_OBJECT
public:
    static constexpr int MAXIMUM = 9999999;

    // An entry of a drop-down list: the text shown and the value stored.
    struct Choice {
        QString label;
        std::string value;
    };

    // The keys bound to a card of this page, in the order of the cards.
    const std::vector<std::string>& bound_keys() const { return keys_; }
    // The defaults of the bound keys and of the keys the page edits in its own way.
    Json default_config() const override;

protected:
    explicit SettingsPage(const QString& route_key, QWidget* parent = nullptr);

    SwitchButtonCard* add_switch(Setting<bool> key, const char* title, const char* description);
    SpinCard* add_spin(Setting<long long> key, const char* title, const char* description,
                       int minimum = 0, int maximum = MAXIMUM);
    // Stored trimmed.
    LineEditCard* add_text(Setting<std::string> key, const char* title, const char* description,
                           const char* placeholder = nullptr);
    // A stored value that is not among the choices shows the first one.
    ComboBoxCard* add_choice(Setting<std::string> key, const char* title, const char* description,
                             const std::vector<Choice>& choices);
    // Which entry of exclusive switches is shown for the settings.
    using ShownEntry = std::function<std::size_t(const Json& settings)>;
    // One drop-down list over several on/off keys: choosing an entry sets its key on and the
    // others off. It shows the entry `shown` gives; without it, the first entry whose key is on
    // (the first entry when none is).
    ComboBoxCard*
    add_exclusive_switches(const char* title, const char* description,
                           const std::vector<std::pair<QString, Setting<bool>>>& entries,
                           const ShownEntry& shown = {});
    // The text shown after a folder card's description.
    using FolderText = std::function<QString()>;
    // A folder chosen with a directory chooser or dropped on the card, stored trimmed. The
    // card's description is `description` followed by `shown` (by default the stored folder),
    // updated after every change the page stores and whenever the page is shown.
    PushButtonCard* add_folder(Setting<std::string> key, const char* title, const char* description,
                               FolderText shown = {});
    // A switch appended to the row of another card (a switch beside a text field).
    SwitchButton* add_inline_switch(SettingCard* card, Setting<bool> key, const char* on_text,
                                    const char* off_text);

    // A key the page edits in its own way (an editor saved by a button); its default is filled
    // in with those of the bound keys.
    void own_key(const char* key);

    // A card that is not bound to a key (buttons, a switch with its own storage).
    void add_card(QWidget* card, int stretch = 0);
    void add_separator();
    // Shows a note above the cards while a task runs: the running task keeps the settings it
    // started with, and a change here counts from the next task.
    void note_changes_apply_to_next_task();
    // The last step of a page's constructor: fills the defaults of the bound keys into the
    // settings file. Without the trailing stretch, a card added with a stretch of its own
    // takes the free height.
    void finish_page(bool trailing_stretch = true);

    // Stores one key.
    void store(const char* key, const Json& value);
    // The settings as the page was built, defaults filled in.
    const Json& settings() const { return settings_; }

    QVBoxLayout* cards_layout() const { return layout_; }

    void showEvent(QShowEvent* event) override;

private:
    void bind(const char* key, QWidget* control);
    void update_task_note();
    void update_folder_descriptions();

    struct FolderCard {
        PushButtonCard* card;
        QString prefix;
        FolderText shown;
    };

    Json settings_;
    std::vector<std::string> keys_;
    std::vector<std::string> owned_keys_;
    QVBoxLayout* layout_;
    QLabel* task_note_ = nullptr;
    std::vector<FolderCard> folder_cards_;
};

} // namespace lirane::ui
