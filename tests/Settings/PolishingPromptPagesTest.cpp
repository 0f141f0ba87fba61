/*
 * Edits the polishing prompts through their two pages and reads the outcome back with
 * Base::load_config, so stored state is compared and not just what the page shows. The system
 * prompt page lists a shipped card before the user's cards. Its stored selection holds the card's
 * id along with a copy of its text, and that copy has to be renewed when selecting, editing or
 * deleting changes the selected text. The style page holds a single text that is stored on an
 * explicit save or a confirmed reset.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Base/ConfigKeys.h"
#include "SettingsFixture.h"
#include "UserInterface/Settings/PolishingStylePromptPage.h"
#include "UserInterface/Settings/PolishingSystemPromptPage.h"
#include "UserInterface/Settings/PromptCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

using PolishingPromptPagesTest = test::SettingsFixture;

const Json USER_CARDS = Json::array({
    {{"id", "a-1"}, {"name", "Terse"}, {"content", "Keep it short."}, {"type", "user"}},
    {{"id", "b-2"}, {"name", "Lively"}, {"content", "Make it vivid."}, {"type", "user"}},
});

Json selection() {
    return Base::load_config()[config_key::POLISHING_PROMPT_SELECTION.name];
}

} // namespace

TEST_F(PolishingPromptPagesTest, AStoredSelectionThatMatchesNoCardSelectsTheShippedOne) {
    // No card has the id "gone"; building the page is enough to replace it, in the store as well
    // as on screen.
    write_settings({{"polishing_user_prompt_data", USER_CARDS},
                    {"polishing_prompt_selection", {{"last_selected_id", "gone"}}}});
    PolishingSystemPromptPage page;
    ASSERT_EQ(page.cards().size(), 3u);
    EXPECT_EQ(page.selected_id(), PolishingSystemPromptPage::SHIPPED_ID);
    EXPECT_EQ(page.shown_name(), "通用");
    EXPECT_FALSE(page.shown_content().isEmpty()) << "the shipped template is shown";
    EXPECT_EQ(selection()["last_selected_id"], PolishingSystemPromptPage::SHIPPED_ID);
    EXPECT_EQ(selection()["prompt_content"], ss(page.shown_content()));
}

TEST_F(PolishingPromptPagesTest, ClickingACardSelectsAndStoresIt) {
    write_settings({{"polishing_user_prompt_data", USER_CARDS}});
    PolishingSystemPromptPage page;
    page.resize(1000, 800);
    page.show();
    PromptCard* card = page.card_widget("b-2");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(card->is_selected());
    EXPECT_FALSE(page.card_widget(PolishingSystemPromptPage::SHIPPED_ID)->is_selected());
    EXPECT_EQ(page.shown_content(), "Make it vivid.");
    // The text is stored beside the id, and comparing the whole object also shows that no further
    // key is written.
    EXPECT_EQ(selection(),
              Json({{"last_selected_id", "b-2"}, {"prompt_content", "Make it vivid."}}));
}

TEST_F(PolishingPromptPagesTest, AddingAndEditingNeedANameAndContentAndSelectTheCard) {
    PolishingSystemPromptPage page;
    // Text made of white space counts as missing, so both calls leave the shipped card as the only
    // one.
    page.add_user_card("  ", "content");
    page.add_user_card("name", "\n");
    EXPECT_EQ(page.cards().size(), 1u);

    page.add_user_card(" Mine ", " Polish gently. ");
    ASSERT_EQ(page.cards().size(), 2u);
    const Json added = page.cards()[1];
    EXPECT_EQ(added["name"], "Mine");
    EXPECT_EQ(added["type"], "user");
    EXPECT_EQ(added["id"].get<std::string>().size(), 36u) << "a UUID in text form";
    EXPECT_EQ(page.selected_id(), added["id"]);
    // The user list is stored without the shipped card, which the page supplies itself.
    EXPECT_EQ(Base::load_config()["polishing_user_prompt_data"], Json::array({added}));

    page.edit_user_card(added["id"], "", "x");
    EXPECT_EQ(page.cards()[1], added);
    // The edit keeps the id, so the selection stays on this card, and the stored copy of its text
    // changes with it.
    page.edit_user_card(added["id"], "Mine 2", "Polish boldly.");
    EXPECT_EQ(page.cards()[1]["id"], added["id"]);
    EXPECT_EQ(selection()["prompt_content"], "Polish boldly.");
    EXPECT_EQ(page.shown_name(), "Mine 2");
}

TEST_F(PolishingPromptPagesTest, DeletingTheSelectedCardSelectsTheShippedOneAnotherKeepsIt) {
    write_settings({{"polishing_user_prompt_data", USER_CARDS},
                    {"polishing_prompt_selection", {{"last_selected_id", "a-1"}}}});
    PolishingSystemPromptPage page;
    page.resize(1000, 800);
    page.show();
    EXPECT_EQ(page.selected_id(), "a-1");

    QTest::mouseClick(page.card_widget("b-2")->delete_button(), Qt::LeftButton);
    // Lets work queued by the click finish before the cards are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.selected_id(), "a-1");
    EXPECT_EQ(page.cards().size(), 2u);

    // This was the selected card, so the selection falls back to the shipped one, and both user
    // cards are gone from the store.
    page.delete_user_card("a-1");
    EXPECT_EQ(page.selected_id(), PolishingSystemPromptPage::SHIPPED_ID);
    EXPECT_EQ(Base::load_config()["polishing_user_prompt_data"], Json::array());
    EXPECT_EQ(selection()["last_selected_id"], PolishingSystemPromptPage::SHIPPED_ID);
}

TEST_F(PolishingPromptPagesTest, TheStyleTextIsStoredTrimmedOnSaveAndResetAfterConfirmation) {
    write_settings({{"polishing_style_content", "Old style"}});
    PolishingStylePromptPage page;
    page.show();
    EXPECT_EQ(page.editor()->toPlainText(), "Old style");

    page.editor()->setPlainText("  New style \n");
    EXPECT_EQ(Base::load_config()["polishing_style_content"], "Old style")
        << "typing alone stores nothing";
    page.save_text();
    EXPECT_EQ(Base::load_config()["polishing_style_content"], "New style");

    test::answer_next_message_box(false);
    page.reset_text();
    EXPECT_EQ(Base::load_config()["polishing_style_content"], "New style");

    // Each answer serves one box, so it has to be queued again before the next reset.
    test::answer_next_message_box(true);
    page.reset_text();
    // Taken from the defaults table, so a changed default needs no change here.
    const Json fallback = config_defaults().at("polishing_style_content");
    EXPECT_EQ(Base::load_config()["polishing_style_content"], fallback);
    EXPECT_EQ(page.editor()->toPlainText(), qs(fallback.get<std::string>()));
}
