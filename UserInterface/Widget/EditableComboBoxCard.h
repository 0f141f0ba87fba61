#pragma once

#include <QStringList>

#include "UserInterface/Widget/SettingCard.h"

class QComboBox;
class QToolButton;

namespace lirane::ui {

class ItemListDialog;

// A setting typed in or picked from a list the user can edit (model names, regions). The
// tool button beside it edits the list or asks the page to fetch the names from the service.
class EditableComboBoxCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(EditableComboBoxCard*)>;
    using TextChanged = std::function<void(EditableComboBoxCard*, const QString&)>;
    using IndexChanged = std::function<void(EditableComboBoxCard*, int)>;

    EditableComboBoxCard(const QString& title, const QString& description,
                         const QStringList& items = {}, Init init = {},
                         TextChanged current_text_changed = {},
                         IndexChanged current_index_changed = {}, QWidget* parent = nullptr);

    // Replaces the entries; the text in the editor stays as it is (and no change is signalled),
    // so editing the list never changes the chosen value behind the user's back.
    void set_items(const QStringList& items);
    QStringList items() const;
    int find_text(const QString& text) const; // -1 when absent
    QString get_current_text() const;
    void set_current_index(int index);
    void set_fixed_width(int width);
    void set_placeholder_text(const QString& text);

    // Opens the list editor (the menu's "编辑列表"); it applies itself when confirmed.
    ItemListDialog* edit_items();

    QComboBox* combo_box() const { return combo_box_; }
    QToolButton* tool_button() const { return tool_button_; }

Q_SIGNALS:
    void fetch_models_requested();
    void items_changed(const QStringList& items);

private:
    void apply_edited_items(const QStringList& items);

    QComboBox* combo_box_;
    QToolButton* tool_button_;
};

} // namespace lirane::ui
