#pragma once

#include <QStringList>

#include "UserInterface/Platform/PlatformEditDialog.h"

namespace lirane::ui {

class ComboBoxCard;
class EditableComboBoxCard;
class LineEditCard;
class ModelBrowserDialog;
class SwitchButtonCard;
class TextAreaCard;

// Edits where a platform is reached and with what: address, keys, region and AWS keys,
// request format and model, one row for each of those fields its `key_in_settings` names.
// Keys are masked until revealed.
class APIEditPage : public PlatformEditDialog {
    Q_OBJECT
public:
    APIEditPage(QWidget* window, const std::string& key);

    // The rows there are (nullptr for fields the platform does not let the user edit).
    LineEditCard* api_url_card() const { return api_url_; }
    SwitchButtonCard* auto_complete_card() const { return auto_complete_; }
    TextAreaCard* api_key_card() const { return api_key_; }
    EditableComboBoxCard* region_card() const { return region_; }
    TextAreaCard* access_key_card() const { return access_key_; }
    TextAreaCard* secret_key_card() const { return secret_key_; }
    ComboBoxCard* api_format_card() const { return api_format_; }
    EditableComboBoxCard* model_card() const { return model_; }

    // Opens the model browser for this platform (the model row's "从接口获取模型").
    ModelBrowserDialog* browse_models();
    // Adds the models picked in the browser to the platform's list; a single one becomes
    // the model in use.
    void apply_selected_models(const QStringList& models);

private:
    void add_api_url();
    void add_auto_complete();
    void add_api_key();
    void add_region();
    void add_aws_key(const char* field, const QString& title, bool secret);
    void add_api_format();
    void add_model();
    QStringList list_with_current(const char* list_field, const char* current_field) const;

    LineEditCard* api_url_ = nullptr;
    SwitchButtonCard* auto_complete_ = nullptr;
    TextAreaCard* api_key_ = nullptr;
    EditableComboBoxCard* region_ = nullptr;
    TextAreaCard* access_key_ = nullptr;
    TextAreaCard* secret_key_ = nullptr;
    ComboBoxCard* api_format_ = nullptr;
    EditableComboBoxCard* model_ = nullptr;
};

} // namespace lirane::ui
