/*
 * Tests the dialog that fetches a service's model names on a worker thread and lets the user pick
 * some, along with the editor that stores the picks. The result reaches the dialog through the Qt
 * event loop, so each test either waits with wait_for_fetch or holds events back on purpose. The
 * first tests use the mock server, the later ones pass in a fetch function and need no network.
 * Picks belong to the dialog and not to the buttons, which show just the current page.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "MockModelServer.h"
#include "ModuleFolders/Platforms/ModelList.h"
#include "PlatformFixture.h"
#include "UserInterface/Platform/APIEditPage.h"
#include "UserInterface/Platform/ModelBrowserDialog.h"
#include "UserInterface/Widget/EditableComboBoxCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

constexpr int FETCH_WAIT_MS = 15000;

// Numbers are padded to three digits (7 gives "model-007"), so sorting by name keeps the number
// order and "model-00" matches just the first nine.
std::vector<std::string> numbered_models(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(QString("model-%1").arg(i, 3, 10, QChar('0')).toStdString());
    return names;
}

bool wait_for_fetch(const ModelBrowserDialog& dialog) {
    return QTest::qWaitFor([&] { return !dialog.is_loading(); }, FETCH_WAIT_MS);
}

// Looks only among the buttons of the current page and returns null for a name on another page or
// filtered out. Callers use the result unchecked, so they must turn to the right page first.
QPushButton* pill(const ModelBrowserDialog& dialog, const QString& name) {
    for (QPushButton* button : dialog.model_buttons()) {
        if (button->text() == name)
            return button;
    }
    return nullptr;
}

struct ModelBrowserTest : test::PlatformFixture {
    test::MockModelServer server;
    std::unique_ptr<PlatformPage> page = make_page(); // stores the built-in platforms
};

} // namespace

TEST_F(ModelBrowserTest, FetchesTheListingOnAWorkerThreadAndAddsThePickedModels) {
    PlatformStore::set_fields("openai", {{"api_url", server.url()},
                                         {"auto_complete", true},
                                         {"api_key", " sk-first-key , sk-second-key"},
                                         {"model_datas", {"gpt-4o"}}});
    APIEditPage editor(nullptr, "openai");
    ModelBrowserDialog* browser = editor.browse_models();
    // No event has been processed since the dialog was made, so it is still loading here however
    // fast the server answers.
    EXPECT_TRUE(browser->is_loading());
    EXPECT_FALSE(browser->search_edit()->isEnabled());
    EXPECT_EQ(browser->page_label()->text(), "...");
    ASSERT_TRUE(wait_for_fetch(*browser));

    const auto request = server.last_request("models");
    // The stored address has no path; with auto_complete on, the request still goes to /v1/models.
    // Of the two keys only the first is used, without the spaces around it.
    EXPECT_EQ(request.target, "/v1/models");
    EXPECT_EQ(request.headers.at("authorization"), "Bearer sk-first-key");
    EXPECT_EQ(browser->all_models(),
              (QStringList{"mock-model", "mock-model-large", "mock-model-mini"}));
    EXPECT_EQ(browser->page_label()->text(), "1/1");
    EXPECT_FALSE(browser->next_button()->isEnabled());
    EXPECT_TRUE(test::toasts(browser).contains("获取模型|获取成功"));

    // The spy has to be attached before the click, as it records only signals sent after it was
    // made.
    QSignalSpy confirmed(browser, &ModelBrowserDialog::selectedConfirmed);
    // With nothing picked there is nothing to confirm, so the button stays off until a model is
    // chosen.
    EXPECT_FALSE(browser->yes_button()->isEnabled());
    pill(*browser, "mock-model-mini")->click();
    browser->yes_button()->click();
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toStringList(), QStringList{"mock-model-mini"});

    // One model picked: it joins the list and becomes the model in use.
    const Json stored = PlatformStore::entry("openai");
    EXPECT_EQ(stored["model_datas"], Json({"gpt-4o", "mock-model-mini"}));
    EXPECT_EQ(stored["model"], "mock-model-mini");
    // The open editor must follow the store, or its model row would go on showing the old choice.
    EXPECT_EQ(editor.model_card()->get_current_text(), "mock-model-mini");
    EXPECT_TRUE(editor.model_card()->items().contains("mock-model-mini"));
    EXPECT_TRUE(test::toasts(&editor).contains("获取模型|已添加所选模型"));

    // Several picked: added to the list; the model in use stays.
    editor.apply_selected_models({"mock-model", "mock-model-large"});
    // New names go behind those already in the list, in the order they were passed.
    EXPECT_EQ(PlatformStore::entry("openai")["model_datas"],
              Json({"gpt-4o", "mock-model-mini", "mock-model", "mock-model-large"}));
    EXPECT_EQ(PlatformStore::entry("openai")["model"], "mock-model-mini");
    editor.apply_selected_models({});
    EXPECT_TRUE(test::toasts(&editor).contains("获取模型|未选择任何模型"));
}

TEST_F(ModelBrowserTest, GeminiListKeepsTheChatModels) {
    PlatformStore::set_fields("google",
                              {{"api_url", server.url()}, {"api_key", "gm-key-1,gm-key-2"}});
    ModelBrowserDialog browser(nullptr, "google", PlatformStore::entry("google"));
    ASSERT_TRUE(wait_for_fetch(browser));
    // The chat models are not picked by the word "gemini" alone: the gemma model stays in the
    // list.
    EXPECT_EQ(browser.all_models(),
              (QStringList{"gemini-2.0-flash", "gemini-2.5-flash", "gemma-3-27b-it"}));
}

TEST_F(ModelBrowserTest, FailureIsShownAndLeavesTheDialogUsable) {
    // This key makes the mock server answer with HTTP 500, so the failure needs no other set-up.
    PlatformStore::set_fields(
        "deepseek", {{"api_url", server.url()}, {"api_key", "sk-fault-500-key-that-fails"}});
    ModelBrowserDialog browser(nullptr, "deepseek", PlatformStore::entry("deepseek"));
    ASSERT_TRUE(wait_for_fetch(browser));
    EXPECT_TRUE(browser.has_failed());
    EXPECT_EQ(browser.state_label()->text(), "获取失败");
    const QStringList errors = test::toasts_of_kind(&browser, InfoBarKind::ERROR);
    ASSERT_EQ(errors.size(), 1);
    // Only the start is compared, because the text after the status code comes from the server.
    EXPECT_TRUE(errors.front().startsWith("获取模型失败|HTTP 500")) << ss(errors.front());
    EXPECT_TRUE(browser.model_buttons().isEmpty());
    EXPECT_TRUE(browser.cancel_button()->isEnabled());
    QSignalSpy finished(&browser, &QDialog::finished);
    browser.cancel_button()->click();
    EXPECT_EQ(finished.count(), 1);

    // Unreachable service: also a failure, not a hang.
    PlatformStore::set_field("deepseek", "api_url", "http://127.0.0.1:1");
    // The dialog gets its platform entry when it is built, so the changed address needs a new
    // dialog.
    ModelBrowserDialog unreachable(nullptr, "deepseek", PlatformStore::entry("deepseek"));
    ASSERT_TRUE(wait_for_fetch(unreachable));
    EXPECT_TRUE(unreachable.has_failed());
}

TEST_F(ModelBrowserTest, PagesSearchAndSelectionThatSurvivesBoth) {
    // The fourth argument takes the place of the network fetch and still runs behind the same
    // loading state, hence the wait.
    ModelBrowserDialog browser(
        nullptr, "custom", Json::object(),
        [](const std::string&, const Json&) { return numbered_models(120); });
    ASSERT_TRUE(wait_for_fetch(browser));
    // A page holds 50 names, so 120 give pages of 50, 50 and 20.
    EXPECT_EQ(browser.page_label()->text(), "1/3");
    EXPECT_EQ(browser.model_buttons().size(), 50);
    EXPECT_FALSE(browser.previous_button()->isEnabled());
    EXPECT_TRUE(browser.next_button()->isEnabled());
    // The layout gives the buttons their real size only once the dialog is shown, so the width
    // cannot be checked earlier.
    browser.show();
    QCoreApplication::processEvents();
    EXPECT_GE(browser.model_buttons().front()->width(), 240);

    pill(browser, "model-007")->click();
    browser.next_button()->click();
    browser.next_button()->click();
    EXPECT_EQ(browser.page_label()->text(), "3/3");
    EXPECT_EQ(browser.model_buttons().size(), 20);
    EXPECT_FALSE(browser.next_button()->isEnabled());
    pill(browser, "model-120")->click();

    // The search ignores case and returns to the first page, although page 3 was open. It matches
    // model-001 to model-009.
    browser.search_edit()->setText("MODEL-00");
    EXPECT_EQ(browser.page_label()->text(), "1/1");
    EXPECT_EQ(browser.shown_models().size(), 9);
    // This pick was made on page 1, before two page turns and a search, so it must be kept by name
    // and not in the button.
    EXPECT_TRUE(pill(browser, "model-007")->isChecked());
    pill(browser, "model-003")->click();
    pill(browser, "model-007")->click(); // picked off again

    browser.search_edit()->setText("nothing like it");
    // An empty result still counts as one page, so the label never reads "1/0".
    EXPECT_EQ(browser.page_label()->text(), "1/1");
    EXPECT_TRUE(browser.model_buttons().isEmpty());
    // The order is that of the names and not of the clicks: model-120 was picked before model-003.
    // model-007 is gone because its second click took it off.
    EXPECT_EQ(browser.get_selected_models(), (QStringList{"model-003", "model-120"}));
}

TEST_F(ModelBrowserTest, CancellingDropsAResultStillOnItsWay) {
    // Written on the worker thread and read in the loop below, so it must be atomic.
    std::atomic<bool> fetched{false};
    ModelBrowserDialog browser(nullptr, "custom", Json::object(),
                               [&fetched](const std::string&, const Json&) {
                                   auto names = numbered_models(3);
                                   fetched = true;
                                   return names;
                               });
    // No events are processed meanwhile, so the answer waits in the queue.
    while (!fetched)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is set just before the function returns, so the worker needs a moment more to hand
    // over its names.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QSignalSpy finished(&browser, &QDialog::finished);
    browser.cancel_button()->click();
    EXPECT_EQ(finished.count(), 1);
    // Lets the queued answer arrive after the cancel. Without this the lists would be empty simply
    // because nothing had been delivered.
    QTest::qWait(50);
    EXPECT_TRUE(browser.all_models().isEmpty());
    EXPECT_TRUE(browser.model_buttons().isEmpty());
}
