/*
 * Shows the platforms from the configuration as buttons in three cards (local, online, custom) and
 * lets the user assign one to each task by dropping it on an area. Each button's menu leads to the
 * methods here by the platform's tag, which identifies it; the name is only what is displayed.
 * Changes to the platform list go through PlatformManager, which throws PlatformEditError on
 * refusal; after a success the affected widgets are rebuilt from a newly loaded configuration. A
 * platform test runs elsewhere: the page claims work_status, emits a start event and shows the
 * result when the done event arrives.
 */
#include "UserInterface/Platform/PlatformPage.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Platforms/PlatformManager.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"
#include "ModuleFolders/SimpleExecutor/ApiTest.h"
#include "UserInterface/Platform/APIEditPage.h"
#include "UserInterface/Platform/APISettingDropArea.h"
#include "UserInterface/Platform/ArgsEditPage.h"
#include "UserInterface/Platform/DraggableAPIButton.h"
#include "UserInterface/Platform/LimitEditPage.h"
#include "UserInterface/Platform/PlatformStore.h"
#include "UserInterface/Widget/APITypeCard.h"
#include "UserInterface/Widget/CardSeparator.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/InterfaceDropZoneWidget.h"
#include "UserInterface/Widget/LineEditMessageBox.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Each task named here also needs an entry in the `areas` list of build_cards, because
// refresh_drop_areas looks its area up with at(), which throws for an unknown task.
constexpr const char* TASKS[] = {"translate", "polish"};

// A missing or malformed section gives an empty object, so callers can iterate or search the
// result without checking its type.
Json platforms_of(const Json& config) {
    const auto platforms = config.find(config_key::PLATFORMS);
    return platforms != config.end() && platforms->is_object() ? *platforms : Json::object();
}

// An entry whose icon is not a string gives a null icon, and fill_group then sets none on the
// button.
QIcon platform_icon(const Json& entry) {
    const auto icon = entry.value("icon", Json());
    if (!icon.is_string() || icon.empty())
        return {};
    const auto file =
        std::filesystem::path(PlatformPreset::ICON_FOLDER) / (icon.get<std::string>() + ".png");
    return QIcon(qs(file.string()));
}

// Entries that are not strings are skipped and do not count in the totals show_test_result prints;
// a value that is no array gives an empty list.
QStringList masked_keys(const Json& keys) {
    QStringList masked;
    if (keys.is_array()) {
        for (const auto& key : keys) {
            if (key.is_string())
                masked << qs(ApiTest::masked_key(key.get<std::string>()));
        }
    }
    return masked;
}

} // namespace

PlatformPage::PlatformPage(const QString& text, QWidget* window)
    : QWidget(window), window_(window) {
    setObjectName(text);
    // The order matters: the configuration is written and the presets are loaded into it before
    // build_cards reads it, so the cards already show the updated platforms.
    save_config(load_config_from_default());
    // A new release may have changed the built-in platforms; the user's edits and own
    // platforms are kept.
    PlatformPreset::load_preset_into_config();
    build_cards();
    // Subscribed after the cards are built, so a result cannot reach a half-built page.
    subscribe(Event::API_TEST_DONE,
              [this](Event, const Json& payload) { show_test_result(payload); });
}

Json PlatformPage::default_config() const {
    return config_defaults_for({config_key::API_SETTINGS});
}

// Toasts and dialogs belong to the window given at construction; if that is null, the top-level
// widget that holds this page stands in.
QWidget* PlatformPage::toast_parent() const {
    return window_ ? window_.data() : window();
}

void PlatformPage::build_cards() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    scroll->setWidget(content);

    const Json config = load_config();
    // All three cards are filled from this one snapshot, so they agree with each other.
    const Json platforms = platforms_of(config);

    local_card_ = new APITypeCard(tr_ui("本地接口"), tr_ui("管理应用内置的本地大语言模型的接口"),
                                  fluent_icon(FluentIcon::IOT), content);
    auto* tutorial =
        new QPushButton(fluent_icon(FluentIcon::BOOK_SHELF), tr_ui("教程"), local_card_);
    connect(tutorial, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(LOCAL_TUTORIAL_URL)); });
    local_card_->add_widget_to_head(tutorial, 1);
    fill_group(local_card_, "local", platforms);
    layout->addWidget(local_card_);

    online_card_ =
        new APITypeCard(tr_ui("官方接口"), tr_ui("管理应用内置的主流大语言模型的官方接口"),
                        fluent_icon(FluentIcon::GLOBE), content);
    fill_group(online_card_, "online", platforms);
    layout->addWidget(online_card_);

    custom_card_ = new APITypeCard(
        tr_ui("自定义接口"),
        tr_ui("在此添加和管理任何符合 OpenAI 格式或者 Anthropic 格式的大语言模型的接口"),
        fluent_icon(FluentIcon::EDIT), content);
    add_button_ = new QPushButton(fluent_icon(FluentIcon::ADD), tr_ui("新增"), custom_card_);
    connect(add_button_, &QPushButton::clicked, this, &PlatformPage::add_platform);
    custom_card_->add_widget_to_head(add_button_, 1);
    fill_group(custom_card_, PlatformPreset::CUSTOM_GROUP, platforms);
    layout->addWidget(custom_card_);

    layout->addSpacing(8);
    layout->addWidget(new CardSeparator(Qt::Horizontal, content));
    layout->addSpacing(8);

    auto* zone = new InterfaceDropZoneWidget(tr_ui("设置不同任务所使用的接口"), content);
    const std::pair<const char*, const char*> areas[] = {{"translate", "翻译接口"},
                                                         {"polish", "润色接口"}};
    for (const auto& [task, title] : areas) {
        auto* area = new APISettingDropArea(task, tr_ui(title), zone);
        connect(area, &APISettingDropArea::apiDropped, this, &PlatformPage::assign_platform);
        zone->add_drop_area(area);
        // Filled under the same task names that refresh_drop_areas uses at the end of this method,
        // so that call must stay after the loop.
        drop_areas_[task] = area;
    }
    layout->addWidget(zone);
    layout->addStretch(1);
    refresh_drop_areas();
}

// The custom test takes precedence over the stored group: an entry that counts as custom appears
// in the custom card alone, even if its group says "online". Entries that belong to neither the
// requested group nor the custom set are passed over.
void PlatformPage::fill_group(APITypeCard* card, const std::string& group, const Json& platforms) {
    const bool custom = group == PlatformPreset::CUSTOM_GROUP;
    for (const auto& [tag, entry] : platforms.items()) {
        const bool in_group = custom ? PlatformPreset::is_custom(tag, entry)
                                     : entry.is_object() && entry.value("group", "") == group &&
                                           !PlatformPreset::is_custom(tag, entry);
        if (!in_group)
            continue;
        // Shows the entry's name, or the tag if it has none, and carries the tag separately so
        // that renaming does not change what the button refers to.
        auto* button = new DraggableAPIButton(qs(entry.value("name", tag)), qs(tag), card);
        const QIcon icon = platform_icon(entry);
        if (!icon.isNull())
            button->setIcon(icon);
        // The button is the menu's parent, so the menu is deleted along with it.
        button->set_menu(platform_menu(tag, custom, button));
        card->add_widget(button);
    }
}

void PlatformPage::rebuild_custom_card() {
    // The old buttons are deleted later (one of them may be running the menu action that
    // got here); until then they are hidden and no longer count.
    for (DraggableAPIButton* button : platform_buttons(PlatformPreset::CUSTOM_GROUP)) {
        button->setProperty("retired", true);
        button->hide();
    }
    custom_card_->clear_widgets();
    // The configuration is loaded again here, so callers must have stored their change before they
    // call this method.
    fill_group(custom_card_, PlatformPreset::CUSTOM_GROUP, platforms_of(load_config()));
}

// Built-in platforms get four actions with three separators between them; custom ones also get
// rename and delete, which makes six actions and five separators.
QMenu* PlatformPage::platform_menu(const std::string& tag, bool custom, QWidget* parent) {
    auto* menu = new QMenu(parent);
    bool first = true;
    const auto add = [&](FluentIcon icon, const char* text,
                         void (PlatformPage::*action)(const std::string&)) {
        if (!first)
            menu->addSeparator();
        first = false;
        // The handler runs long after this method has returned, so it copies the tag and the
        // member pointer; capturing them by reference, as `add` itself does, would leave them
        // dangling.
        menu->addAction(fluent_icon(icon), tr_ui(text), this,
                        [this, tag, action] { (this->*action)(tag); });
    };
    add(FluentIcon::EDIT, "编辑接口", &PlatformPage::edit_api);
    if (custom)
        add(FluentIcon::LABEL, "更名接口", &PlatformPage::rename_platform);
    add(FluentIcon::SPEED, "编辑限速", &PlatformPage::edit_limits);
    add(FluentIcon::SETTING, "编辑参数", &PlatformPage::edit_args);
    if (custom)
        add(FluentIcon::DELETE, "删除接口", &PlatformPage::delete_platform);
    add(FluentIcon::SEND, "测试接口", &PlatformPage::test_platform);
    return menu;
}

// Gives null for a task without an area, which assign_platform checks before it sets the name.
APISettingDropArea* PlatformPage::drop_area(const std::string& task) const {
    const auto found = drop_areas_.find(task);
    return found == drop_areas_.end() ? nullptr : found->second;
}

// The group names are those used when the cards are filled; any other name gives an empty list.
// Only direct children are searched, so a button is found as long as the card stays its parent, as
// fill_group sets it up.
QList<DraggableAPIButton*> PlatformPage::platform_buttons(const std::string& group) const {
    const APITypeCard* card = group == "local"    ? local_card_
                              : group == "online" ? online_card_
                              : group == "custom" ? custom_card_
                                                  : nullptr;
    QList<DraggableAPIButton*> buttons;
    if (!card)
        return buttons;
    // Buttons of a rebuilt card wait for their deletion; only the current ones count.
    for (DraggableAPIButton* button :
         card->findChildren<DraggableAPIButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->property("retired").toBool())
            buttons << button;
    }
    return buttons;
}

// Searches the three cards in turn and gives null if no current button has the tag; buttons marked
// as retired are left out by platform_buttons.
DraggableAPIButton* PlatformPage::platform_button(const std::string& tag) const {
    for (const char* group : {"local", "online", "custom"}) {
        for (DraggableAPIButton* button : platform_buttons(group)) {
            if (button->api_tag() == qs(tag))
                return button;
        }
    }
    return nullptr;
}

void PlatformPage::refresh_drop_areas() {
    const Json config = load_config();
    const Json platforms = platforms_of(config);
    const Json settings = config_value(config, config_key::API_SETTINGS);
    for (const char* task : TASKS) {
        // Both a missing choice and a settings value that is no object end up as null here and are
        // handled as "nothing chosen".
        const auto chosen = settings.is_object() ? settings.value(task, Json()) : Json();
        QString name;
        // The chosen tag must still exist among the platforms. If it was deleted, `name` stays
        // empty and the area is set to that empty name below.
        if (chosen.is_string() && platforms.contains(chosen.get<std::string>())) {
            const auto& entry = platforms[chosen.get<std::string>()];
            name = qs(entry.value("name", chosen.get<std::string>()));
        }
        drop_areas_.at(task)->set_platform_name(name);
    }
}

// The assignment is stored first and shown afterwards. If PlatformManager refuses it, the area is
// not touched here and a warning is logged.
void PlatformPage::assign_platform(const QString& task, const QString& tag) {
    try {
        PlatformManager::assign_platform(ss(task), ss(tag));
    } catch (const PlatformEditError& e) {
        warning(Console::escape(e.what()));
        return;
    }
    const Json entry = PlatformStore::entry(ss(tag));
    const QString name = qs(entry.value("name", ss(tag)));
    if (APISettingDropArea* area = drop_area(ss(task)))
        area->set_platform_name(name);
    InfoBar::success(tr_ui("设置成功"), "  " + name, toast_parent(), ASSIGNED_TOAST_MS);
}

// The box is opened without blocking, so this method returns before the user has typed anything
// and the work happens in the callback. A refused name shows a warning and leaves the card as it
// was.
void PlatformPage::add_platform() {
    auto* box = new LineEditMessageBox(toast_parent(), tr_ui("请输入新的接口名称"),
                                       [this](LineEditMessageBox*, const QString& text) {
                                           try {
                                               PlatformManager::add_custom_platform(ss(text));
                                           } catch (const PlatformEditError& e) {
                                               InfoBar::warning(tr_ui("新增接口"),
                                                                qs(tra(e.what())), toast_parent());
                                               return;
                                           }
                                           rebuild_custom_card();
                                       });
    // Nobody keeps a pointer to the box, so it has to delete itself when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The callback copies the tag because the box stays open after this call has ended. The current
// name is offered as the starting text, or an empty one if the entry has no name.
void PlatformPage::rename_platform(const std::string& tag) {
    const Json entry = PlatformStore::entry(tag);
    auto* box = new LineEditMessageBox(
        toast_parent(), tr_ui("请输入新的接口名称"),
        [this, tag](LineEditMessageBox*, const QString& text) {
            try {
                PlatformManager::rename_custom_platform(tag, ss(text));
            } catch (const PlatformEditError& e) {
                InfoBar::error(tr_ui("更名接口"), qs(tra(e.what())), toast_parent());
                return;
            }
            rebuild_custom_card();
            // The renamed platform may be assigned to a task, and that area shows the name, so it
            // has to be read again.
            refresh_drop_areas();
            InfoBar::success(tr_ui("更名接口"), tr_ui("接口重命名成功"), toast_parent());
        },
        qs(entry.value("name", "")));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Unlike the name boxes, this one blocks until it is answered, so it can live on the stack. The
// entry is read beforehand to show the platform's name in the question.
void PlatformPage::delete_platform(const std::string& tag) {
    const Json entry = PlatformStore::entry(tag);
    MessageBox box(tr_ui("删除接口"),
                   tr_ui("确定要删除这个接口吗？") + "\n" + qs(entry.value("name", tag)),
                   toast_parent());
    box.set_yes_text(tr_ui("确认"));
    box.set_cancel_text(tr_ui("取消"));
    if (!box.exec_confirmed())
        return;
    try {
        PlatformManager::delete_custom_platform(tag);
    } catch (const PlatformEditError& e) {
        InfoBar::error(tr_ui("删除接口"), qs(tra(e.what())), toast_parent());
        return;
    }
    rebuild_custom_card();
    // A task whose platform this was has none chosen now.
    refresh_drop_areas();
}

void PlatformPage::test_platform(const std::string& tag) {
    Status idle = Status::IDLE;
    // Claims the shared status in one atomic step: it changes to API_TEST only if it was IDLE, so
    // two quick clicks cannot both start a test. In any other state nothing is changed.
    if (!work_status.compare_exchange_strong(idle, Status::API_TEST)) {
        InfoBar::warning(tr_ui("测试接口"), tr_ui("接口测试正在执行中，请稍后再试"),
                         toast_parent());
        return;
    }
    const Json entry = PlatformStore::entry(tag);
    if (entry.empty()) {
        // The claim made above has to be given back on this path, because no done event will
        // follow to release it.
        work_status = Status::IDLE;
        InfoBar::error(tr_ui("测试接口"), tr_ui("接口不存在"), toast_parent());
        return;
    }
    // From here the status stays API_TEST until show_test_result handles the done event.
    emit(Event::API_TEST_START, entry);
}

void PlatformPage::show_test_result(const Json& result) {
    Status testing = Status::API_TEST;
    // Releases the status only if it is still API_TEST, so a state set by other work in the
    // meantime is not overwritten.
    work_status.compare_exchange_strong(testing, Status::IDLE);

    // A list missing from the payload counts as empty. With two working keys and one failed, the
    // text gives 2 and 1, names the failed key in masked form and appears as an error; with no
    // failed key it appears as a success.
    const QStringList working = masked_keys(result.value("success", Json::array()));
    const QStringList failed = masked_keys(result.value("failure", Json::array()));
    QString content = tr_ui("成功") + "   " + QString::number(working.size()) + "......" +
                      tr_ui("失败") + " " + QString::number(failed.size()) + "......";
    // Keys only ever appear masked: the toast may be seen by anyone near the screen.
    if (!failed.isEmpty())
        content += "\n" + tr_ui("失败的接口密钥") + " - " + failed.join(", ");
    if (failed.isEmpty())
        InfoBar::success(tr_ui("接口测试结果"), content, toast_parent());
    else
        InfoBar::error(tr_ui("接口测试结果"), content, toast_parent());
}

// Works for a dialog class that can be built from a parent and a tag. The entry is checked first,
// because the platform may have been removed since its button was made. The dialog opens without
// blocking and deletes itself on closing.
template <class Dialog>
void PlatformPage::open_dialog(const std::string& tag) {
    if (PlatformStore::entry(tag).empty()) {
        InfoBar::error(tr_ui("编辑接口"), tr_ui("接口不存在"), toast_parent());
        return;
    }
    auto* dialog = new Dialog(toast_parent(), tag);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PlatformPage::edit_api(const std::string& tag) {
    open_dialog<APIEditPage>(tag);
}

// The dialog stores its own changes, so nothing is read back or refreshed here once it closes.
void PlatformPage::edit_limits(const std::string& tag) {
    open_dialog<LimitEditPage>(tag);
}

void PlatformPage::edit_args(const std::string& tag) {
    open_dialog<ArgsEditPage>(tag);
}

} // namespace lirane::ui
