/*
 * Tests the platform page as a whole: building it from preset and stored settings, its button
 * menus, choosing a platform by drag and drop, and the life of a custom platform. Building the
 * page already rewrites the stored settings, so a test that needs its own must store them before
 * make_page. A drop writes the chosen tag to the API settings and the platform's name to the drop
 * area. Renaming or deleting a platform has to update both places, which is why the tests check
 * the stored config and the visible text together.
 */
#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include "Base/ConfigKeys.h"
#include "PlatformFixture.h"
#include "UserInterface/AppWindow/AppComponents.h"
#include "UserInterface/Platform/APISettingDropArea.h"
#include "UserInterface/Platform/DraggableAPIButton.h"
#include "UserInterface/Widget/LineEditMessageBox.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

QStringList tags(const QList<DraggableAPIButton*>& buttons) {
    QStringList tags;
    for (const DraggableAPIButton* button : buttons)
        tags << button->api_tag();
    return tags;
}

// Separators are listed as "-", so the expected lists also fix how the actions are grouped.
QStringList menu_entries(const DraggableAPIButton* button) {
    QStringList entries;
    for (const QAction* action : button->menu()->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    return entries;
}

// Drops `data` on the area as a finished drag would, and says whether the drop was taken.
bool drop(APISettingDropArea* area, QMimeData* data) {
    const QPoint centre = area->rect().center();
    // The events go straight to the area in the order Qt uses, and as in a real drag the drop
    // follows only when the enter event was accepted.
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    if (!enter.isAccepted())
        return false;
    EXPECT_TRUE(area->is_drag_over()) << "the border shows where the drop goes";
    QDropEvent dropped(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &dropped);
    // The highlight must end with the drop, or the area would go on looking like a target.
    EXPECT_FALSE(area->is_drag_over());
    return dropped.isAccepted();
}

// Types `text` into the open one-line box over `page` and confirms it.
void answer_line_box(PlatformPage& page, const QString& text) {
    auto* box = page.findChild<LineEditMessageBox*>();
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(box, nullptr) << "no input box is open";
    box->line_edit()->setText(text);
    box->yes_button()->click();
    // A closed box may still be waiting for its deletion. Carrying that out now keeps the next
    // findChild from returning the old box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Json api_settings(const Json& config) {
    return config.at(config_key::API_SETTINGS);
}

} // namespace

using PlatformPageTest = test::PlatformFixture;

TEST_F(PlatformPageTest, BuiltPageShowsTheMergedPresetAndStoredChoices) {
    // Each entry tests one rule of the merge: fixed fields return to the preset, editable ones
    // stay, and a built-in platform the preset no longer has is dropped.
    store_settings({{"platforms",
                     {{"openai",
                       {{"name", "Renamed by hand"}, // not editable: the preset's name returns
                        {"model", "my-own-model"},   // editable: kept
                        {"api_key", "sk-openai-user-key-123456"}}},
                      {"custom_platform_123456",
                       {{"group", "custom"}, {"name", "My relay"}, {"format_datas", {"OpenAI"}}}},
                      {"retired_builtin", {{"group", "online"}, {"name", "Gone"}}}}},
                    {"api_settings", {{"translate", "retired_builtin"}, {"polish", "openai"}}}});

    const auto page = make_page();

    EXPECT_EQ(tags(page->platform_buttons("local")), (QStringList{"sakura", "LocalLLM"}));
    const QStringList online = tags(page->platform_buttons("online"));
    EXPECT_TRUE(online.contains("openai") && online.contains("google") &&
                online.contains("amazonbedrock"));
    EXPECT_FALSE(online.contains("retired_builtin"));
    EXPECT_EQ(tags(page->platform_buttons("custom")), QStringList{"custom_platform_123456"});
    EXPECT_EQ(page->platform_button("openai")->name(), "OpenAI");
    EXPECT_EQ(page->platform_button("custom_platform_123456")->name(), "My relay");
    EXPECT_FALSE(page->platform_button("openai")->icon().isNull());

    const Json stored = Base::load_config();
    const Json& openai = stored["platforms"]["openai"];
    EXPECT_EQ(openai["model"], "my-own-model");
    EXPECT_EQ(openai["name"], "OpenAI");
    EXPECT_EQ(openai["api_key"], "sk-openai-user-key-123456");
    // The stored list held only "OpenAI"; formats are not the user's to edit, so the full list
    // replaces it.
    EXPECT_EQ(stored["platforms"]["custom_platform_123456"]["format_datas"],
              Json({"OpenAI", "Anthropic", "Google"}));
    EXPECT_FALSE(stored["platforms"].contains("retired_builtin"));

    // The platform that is gone is no longer chosen; the other choice shows its name.
    EXPECT_TRUE(api_settings(stored)["translate"].is_null());
    EXPECT_EQ(page->drop_area("translate")->platform_text(), "拖动一个接口到这里");
    EXPECT_EQ(page->drop_area("polish")->platform_text(), "OpenAI");
    // load_config returned this key above, although the file does not contain it: keys are kept
    // elsewhere and put back on loading.
    EXPECT_EQ(settings_file().find("sk-openai-user-key-123456"), std::string::npos);
}

TEST_F(PlatformPageTest, MenusOfferTheActionsOfTheirKind) {
    store_settings(
        {{"platforms", {{"custom_platform_654321", {{"group", "custom"}, {"name", "X"}}}}}});
    const auto page = make_page();
    // Built-in platforms offer no renaming or deleting; those two actions are what the custom menu
    // below has in addition.
    EXPECT_EQ(menu_entries(page->platform_button("openai")),
              (QStringList{"编辑接口", "-", "编辑限速", "-", "编辑参数", "-", "测试接口"}));
    EXPECT_EQ(menu_entries(page->platform_button("custom_platform_654321")),
              (QStringList{"编辑接口", "-", "更名接口", "-", "编辑限速", "-", "编辑参数", "-",
                           "删除接口", "-", "测试接口"}));
}

TEST_F(PlatformPageTest, DropsChooseThePlatformOfATask) {
    const auto page = make_page();
    APISettingDropArea* translate = page->drop_area("translate");
    APISettingDropArea* polish = page->drop_area("polish");

    // A drag without a platform tag is not taken.
    QMimeData text_only;
    // "openai" is a valid tag, but as plain text it must still be refused: only data under
    // MIME_TYPE counts.
    text_only.setText("openai");
    EXPECT_FALSE(drop(translate, &text_only));

    // The same platform may serve both tasks.
    const std::unique_ptr<QMimeData> payload(page->platform_button("deepseek")->make_mime_data());
    EXPECT_EQ(payload->data(DraggableAPIButton::MIME_TYPE), "deepseek");
    EXPECT_EQ(payload->text(), "DeepSeek");
    EXPECT_TRUE(drop(translate, payload.get()));
    EXPECT_TRUE(drop(polish, payload.get()));
    // The whole object is compared, so the second drop must leave the first choice in place.
    EXPECT_EQ(api_settings(Base::load_config()),
              Json({{"translate", "deepseek"}, {"polish", "deepseek"}}));
    EXPECT_EQ(translate->platform_text(), "DeepSeek");
    EXPECT_EQ(polish->platform_text(), "DeepSeek");
    // value(0) gives an empty string when there is no toast, so the test fails instead of
    // crashing.
    EXPECT_EQ(test::toasts_of_kind(page.get(), InfoBarKind::SUCCESS).value(0),
              "设置成功|  DeepSeek");

    // A tag that names no platform changes nothing.
    QMimeData unknown;
    unknown.setData(DraggableAPIButton::MIME_TYPE, "no_such_platform");
    // The data has the right type, so the area may take the drop. The result is ignored because
    // only the unchanged choice matters.
    drop(translate, &unknown);
    EXPECT_EQ(api_settings(Base::load_config())["translate"], "deepseek");
    EXPECT_EQ(translate->platform_text(), "DeepSeek");
}

TEST_F(PlatformPageTest, CustomPlatformIsMadeRenamedAndDeletedAndLeavesNoChoiceBehind) {
    const auto page = make_page();
    page->add_platform();
    // The spaces around the name are there to be trimmed; the stored name is checked without them.
    answer_line_box(*page, "  My relay  ");

    const QList<DraggableAPIButton*> custom = page->platform_buttons("custom");
    ASSERT_EQ(custom.size(), 1);
    // The six digits of the tag are not known in advance, so the tag is read from the new button
    // and only its form is checked.
    const std::string tag = ss(custom.front()->api_tag());
    EXPECT_TRUE(QRegularExpression("^custom_platform_\\d{6}$").match(qs(tag)).hasMatch()) << tag;
    const Json made = PlatformStore::entry(tag);
    EXPECT_EQ(made["name"], "My relay");
    EXPECT_EQ(made["group"], "custom");
    EXPECT_EQ(made["api_format"], "OpenAI");
    EXPECT_EQ(menu_entries(custom.front()).count("删除接口"), 1);

    // Choosing the platform for a task first makes the rename and the deletion below prove that
    // they update the drop area too.
    page->assign_platform("translate", qs(tag));
    page->rename_platform(tag);
    // The box opens with the current name, so the user changes it and need not type it anew.
    EXPECT_EQ(page->findChild<LineEditMessageBox*>()->line_edit()->text(), "My relay");
    answer_line_box(*page, " Relay two ");
    EXPECT_EQ(PlatformStore::entry(tag)["name"], "Relay two");
    EXPECT_EQ(page->platform_buttons("custom").front()->name(), "Relay two");
    EXPECT_EQ(page->drop_area("translate")->platform_text(), "Relay two");
    EXPECT_TRUE(test::toasts(page.get()).contains("更名接口|接口重命名成功"));

    // Cancelling the confirmation keeps the platform.
    test::answer_next_message_box(false);
    page->delete_platform(tag);
    EXPECT_FALSE(PlatformStore::entry(tag).empty());

    test::answer_next_message_box(true);
    page->delete_platform(tag);
    // A tag that is not stored gives an empty entry and no error, which is how the test sees that
    // the platform is gone.
    EXPECT_TRUE(PlatformStore::entry(tag).empty());
    EXPECT_TRUE(page->platform_buttons("custom").isEmpty());
    // The choice is set to null and its key stays, the same result as for a platform dropped while
    // the page is built.
    EXPECT_TRUE(api_settings(Base::load_config())["translate"].is_null());
    EXPECT_EQ(page->drop_area("translate")->platform_text(), "拖动一个接口到这里");
}

TEST_F(PlatformPageTest, NavigationListsThePlatformPageFirst) {
    // Builds the real main window with a callback that does nothing, so the page is tested where
    // the application puts it.
    AppComponents components = build_app_components("Lirane-test", [](const QString&) {});
    AppFluentWindow& window = *components.main_window;
    ASSERT_NE(window.navigation_entry("platform_page"), nullptr);
    auto* page = window.findChild<PlatformPage*>("platform_page");
    ASSERT_NE(page, nullptr);
    // Comparing pointers proves that the first widget in the stack is this very page, not just one
    // with the same name.
    EXPECT_EQ(window.stacked_widget()->widget(0), page);
}
