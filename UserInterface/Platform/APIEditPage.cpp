/*
 * Builds the rows for a platform's connection settings and writes each edit back through
 * save_field. The constructor walks a fixed table of field names and calls the matching add
 * function for those PlatformStore reports as editable, so the card pointers of the other fields
 * stay null. Each row starts from the stored entry. Picking models takes a longer path:
 * browse_models flushes pending saves and opens a dialog, whose confirmation reaches
 * apply_selected_models, which merges the names into the store first and then refreshes the model
 * row.
 */
#include "UserInterface/Platform/APIEditPage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <functional>

#include "UserInterface/Platform/ModelBrowserDialog.h"
#include "UserInterface/Platform/PlatformStore.h"
#include "UserInterface/Platform/TextAreaCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/EditableComboBoxCard.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

constexpr const char* EXAMPLE_ADDRESS = "https://api.example.com";
constexpr const char* EXAMPLE_KEY = "sk-0123456789abcdef";
// One width for the address, region and model editors, so the three line up.
constexpr int WIDE_EDITOR = 384;

// Tolerates odd settings: anything but an array gives an empty list, and items that are not
// strings are skipped.
QStringList string_list(const Json& list) {
    QStringList items;
    if (list.is_array()) {
        for (const auto& item : list) {
            if (item.is_string())
                items << qs(item.get<std::string>());
        }
    }
    return items;
}

// Starting from Json::array() makes an empty list save as [] and not as null.
Json json_list(const QStringList& items) {
    Json list = Json::array();
    for (const QString& item : items)
        list.push_back(ss(item));
    return list;
}

} // namespace

APIEditPage::APIEditPage(QWidget* window, const std::string& key)
    : PlatformEditDialog(window, key, tr_ui("编辑接口")) {
    setObjectName("apiEditPage");
    // The order of the rows is fixed; which rows there are is the platform's choice.
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"api_url", [this] { add_api_url(); }},
        {"auto_complete", [this] { add_auto_complete(); }},
        {"api_key", [this] { add_api_key(); }},
        {"region", [this] { add_region(); }},
        {"access_key", [this] { add_aws_key("access_key", "AWS Access Key", false); }},
        {"secret_key", [this] { add_aws_key("secret_key", "AWS Secret Key", true); }},
        {"api_format", [this] { add_api_format(); }},
        {"model", [this] { add_model(); }},
    };
    // The add functions run right here, while the table is still alive, so its lambdas never
    // outlive the constructor.
    for (const auto& [field, add] : rows) {
        if (PlatformStore::is_editable(entry(), field))
            add();
    }
}

// Appends the value in use when the stored list lacks it, so the drop-down can offer it. With the
// list ["a", "b"] and the current value "c" the result is "a", "b", "c"; an empty current value
// adds nothing.
QStringList APIEditPage::list_with_current(const char* list_field,
                                           const char* current_field) const {
    QStringList items = string_list(entry().value(list_field, Json::array()));
    const QString current = qs(entry().value(current_field, ""));
    if (!current.isEmpty() && !items.contains(current))
        items << current;
    return items;
}

void APIEditPage::add_api_url() {
    api_url_ = new LineEditCard(
        tr_ui("接口地址"), tr_ui("请输入接口地址，例如 ") + EXAMPLE_ADDRESS,
        [this](LineEditCard* card) {
            card->set_fixed_width(WIDE_EDITOR);
            card->set_placeholder_text(tr_ui("请输入接口地址") + " ...");
            card->set_text(qs(entry().value("api_url", "")));
        },
        [this](LineEditCard*, const QString& text) { save_field("api_url", ss(text.trimmed())); },
        this);
    add_card(api_url_);
}

void APIEditPage::add_auto_complete() {
    auto_complete_ = new SwitchButtonCard(
        tr_ui("接口地址自动补全"),
        tr_ui("将自动为你填写接口地址，例如 ") + EXAMPLE_ADDRESS + " -> " + EXAMPLE_ADDRESS + "/v1",
        [this](SwitchButtonCard* card) {
            // The default is a Json and the type is checked before get, so a stored value that is
            // not a boolean shows as off instead of throwing.
            const auto value = entry().value("auto_complete", Json(false));
            card->set_checked(value.is_boolean() && value.get<bool>());
        },
        [this](SwitchButtonCard*, bool checked) { save_field("auto_complete", checked); }, this);
    add_card(auto_complete_);
}

void APIEditPage::add_api_key() {
    // Several keys stay one comma-separated string here: the text is trimmed at its ends and saved
    // without being split.
    api_key_ = new TextAreaCard(
        tr_ui("接口密钥"),
        tr_ui("请输入接口密钥，例如 ") + EXAMPLE_KEY +
            tr_ui("，多个密钥之间请使用半角逗号（,）分隔"),
        TextAreaCard::Kind::SECRET,
        [this](TextAreaCard*, const QString& text) { save_field("api_key", ss(text.trimmed())); },
        this);
    api_key_->set_placeholder_text(tr_ui("请输入接口密钥"));
    api_key_->set_text(qs(entry().value("api_key", "")));
    add_card(api_key_);
}

void APIEditPage::add_region() {
    region_ = new EditableComboBoxCard(
        tr_ui("区域(可编辑)"), tr_ui("请选择或者输入要使用的区域"),
        list_with_current("region_datas", "region"),
        [this](EditableComboBoxCard* card) {
            card->set_fixed_width(WIDE_EDITOR);
            card->set_placeholder_text(tr_ui("请输入区域"));
            // The edit text comes from the stored field and not from the list, so the row shows
            // what is saved, even when that is empty.
            card->combo_box()->setEditText(qs(entry().value("region", "")));
        },
        [this](EditableComboBoxCard*, const QString& text) { save_field("region", ss(text)); }, {},
        this);
    // Regions are not something a service lists; only the list editor applies here.
    const QList<QAction*> actions = region_->tool_button()->menu()->actions();
    // The entry to hide is found by its position, so this depends on the order in which
    // EditableComboBoxCard fills its menu. The size check keeps a shorter menu from being read
    // past its end.
    if (actions.size() > 1)
        actions[1]->setVisible(false);
    // Editing the list saves region_datas; choosing or typing a region saves region. The two are
    // stored separately.
    connect(region_, &EditableComboBoxCard::items_changed, this,
            [this](const QStringList& items) { save_field("region_datas", json_list(items)); });
    add_card(region_);
}

// Shared by both AWS rows: `secret` picks the hint, the masking and the member that receives the
// card. The save callback keeps the `field` pointer itself, so the caller must pass a string that
// outlives the card, as the literals in the constructor do.
void APIEditPage::add_aws_key(const char* field, const QString& title, bool secret) {
    const QString hint = tr_ui(secret ? "请输入AWS Secret Key" : "请输入AWS Access Key");
    auto* card = new TextAreaCard(
        title, hint, secret ? TextAreaCard::Kind::SECRET : TextAreaCard::Kind::PLAIN,
        [this, field](TextAreaCard*, const QString& text) { save_field(field, ss(text)); }, this);
    card->set_placeholder_text(hint);
    card->set_text(qs(entry().value(field, "")));
    (secret ? secret_key_ : access_key_) = card;
    add_card(card);
}

void APIEditPage::add_api_format() {
    api_format_ = new ComboBoxCard(
        tr_ui("接口格式"),
        tr_ui("请选择接口格式，大部分模型使用 OpenAI 格式，部分中转站的 Claude 模型则使用 "
              "Anthropic 格式"),
        string_list(entry().value("format_datas", Json::array())),
        [this](ComboBoxCard* card) {
            card->set_current_index(card->find_text(qs(entry().value("api_format", ""))));
        },
        [this](ComboBoxCard*, const QString& text) {
            // Empty text means that no format is chosen; skipping it keeps the stored format from
            // being overwritten with an empty string.
            if (!text.isEmpty())
                save_field("api_format", ss(text));
        },
        this);
    add_card(api_format_);
}

void APIEditPage::add_model() {
    model_ = new EditableComboBoxCard(
        tr_ui("模型名称(可编辑)"), tr_ui("请选择或者输入要使用的模型的名称"),
        list_with_current("model_datas", "model"),
        [this](EditableComboBoxCard* card) {
            card->set_fixed_width(WIDE_EDITOR);
            card->set_placeholder_text(tr_ui("请输入模型名称"));
            card->combo_box()->setEditText(qs(entry().value("model", "")));
        },
        [this](EditableComboBoxCard*, const QString& text) { save_field("model", ss(text)); }, {},
        this);
    connect(model_, &EditableComboBoxCard::items_changed, this,
            [this](const QStringList& items) { save_field("model_datas", json_list(items)); });
    // This row keeps its fetch action, which leads to browse_models; the region row has no such
    // connection.
    connect(model_, &EditableComboBoxCard::fetch_models_requested, this,
            &APIEditPage::browse_models);
    add_card(model_);
}

ModelBrowserDialog* APIEditPage::browse_models() {
    // The browser asks with what is stored, so the address and key just typed count.
    flush_saves();
    auto* browser =
        new ModelBrowserDialog(this, qs(platform_tag()), PlatformStore::entry(platform_tag()));
    // The dialog deletes itself when closed, so the returned pointer must not be kept beyond that.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    connect(browser, &ModelBrowserDialog::selectedConfirmed, this,
            &APIEditPage::apply_selected_models);
    // open() returns at once and does not wait for a choice; the picked models arrive later
    // through selectedConfirmed.
    browser->open();
    return browser;
}

void APIEditPage::apply_selected_models(const QStringList& models) {
    if (models.isEmpty()) {
        InfoBar::warning(tr_ui("获取模型"), tr_ui("未选择任何模型"), this);
        return;
    }
    // Pending edits must reach the store before it is read. Otherwise the merge would start from
    // an older list, and a delayed save of model_datas could later replace the merged one.
    flush_saves();
    Json stored = PlatformStore::entry(platform_tag());
    Json list = stored.value("model_datas", Json::array());
    // A stored value of another type is replaced by an empty array, since push_back below needs an
    // array.
    if (!list.is_array())
        list = Json::array();
    const QStringList known = string_list(list);
    // Stored names keep their place and new ones go to the end: ["a", "b"] stored and "b", "c"
    // picked gives ["a", "b", "c"].
    for (const QString& model : models) {
        if (!known.contains(model))
            list.push_back(ss(model));
    }
    // Both fields go into one set_fields call. With two or more models picked, the model field is
    // left out and the model in use stays as it was.
    Json fields{{"model_datas", list}};
    if (models.size() == 1)
        fields["model"] = ss(models.front());
    // When the store refuses the change, the row keeps its old content and no success message
    // appears.
    if (!PlatformStore::set_fields(platform_tag(), fields))
        return;

    // The row is missing when the platform does not let the model be edited; the store has been
    // updated all the same.
    if (model_) {
        // Silences the combo box while its list and text are replaced, so that these changes are
        // not taken for user edits and saved again.
        const QSignalBlocker blocker(model_->combo_box());
        model_->set_items(string_list(list));
        if (models.size() == 1)
            model_->combo_box()->setEditText(models.front());
    }
    InfoBar::success(tr_ui("获取模型"), tr_ui("已添加所选模型"), this);
}

} // namespace lirane::ui
