/*
 * Tests the three platform editors for address and keys, request parameters and rate limits: which
 * rows they show, and what each row writes to PlatformStore. A change is saved after a short
 * delay, at once by flush_saves, or at the latest when the editor closes. Many tests therefore put
 * an editor in a block of its own and read the store after it. The fixture stores two custom
 * platforms and builds the page first, because the page completes their entries from the preset.
 * Keys pass through the same store but must stay out of the settings file.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <map>

#include "ModuleFolders/LLMRequester/VendorProtocol.h"
#include "PlatformFixture.h"
#include "UserInterface/Platform/APIEditPage.h"
#include "UserInterface/Platform/ArgsEditPage.h"
#include "UserInterface/Platform/LimitEditPage.h"
#include "UserInterface/Platform/TextAreaCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/EditableComboBoxCard.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/SliderCard.h"
#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

constexpr const char* CUSTOM_OPENAI = "custom_platform_111111";
constexpr const char* CUSTOM_GOOGLE = "custom_platform_222222";

struct PlatformEditorTest : test::PlatformFixture {
    // The page is made in the body and not by a member initialiser, which would run before the
    // settings are stored. The first entry names no api_format and is treated as OpenAI, while the
    // second asks for Google.
    PlatformEditorTest() {
        store_settings(
            {{"platforms",
              {{CUSTOM_OPENAI, {{"group", "custom"}, {"name", "Relay"}}},
               {CUSTOM_GOOGLE,
                {{"group", "custom"}, {"name", "Gemini relay"}, {"api_format", "Google"}}}}}});
        page = make_page(); // merges the preset and completes the custom entries
    }
    std::unique_ptr<PlatformPage> page;
};

} // namespace

TEST_F(PlatformEditorTest, EditorsShowExactlyTheRowsThePlatformAllows) {
    const QStringList address_key_model{"接口地址", "接口地址自动补全", "接口密钥",
                                        "模型名称(可编辑)"};
    // Shared by openai and both custom platforms; the last thinking row differs and is added in
    // each case.
    const QStringList sampling{"extra_body",        "top_p",
                               "temperature",       "presence_penalty",
                               "frequency_penalty", "think_switch"};
    struct Case {
        const char* tag;
        QStringList api_rows;
        QStringList args_rows;
    };
    // The two custom cases differ only in their last row, think_depth against thinking_budget,
    // because that row follows api_format. The built-in google allows fewer rows than a custom
    // platform of Google format, which keeps both penalties.
    const Case cases[] = {
        {"openai", address_key_model, sampling + QStringList{"think_depth"}},
        {"sakura",
         {"接口地址", "接口密钥", "模型名称(可编辑)"},
         {"top_p", "temperature", "frequency_penalty"}},
        {"google",
         {"接口地址", "接口密钥", "模型名称(可编辑)"},
         {"extra_body", "top_p", "temperature", "think_switch", "thinking_budget"}},
        {"amazonbedrock",
         {"区域(可编辑)", "AWS Access Key", "AWS Secret Key", "模型名称(可编辑)"},
         {"top_p", "temperature"}},
        {CUSTOM_OPENAI,
         {"接口地址", "接口地址自动补全", "接口密钥", "接口格式", "模型名称(可编辑)"},
         sampling + QStringList{"think_depth"}},
        {CUSTOM_GOOGLE,
         {"接口地址", "接口地址自动补全", "接口密钥", "接口格式", "模型名称(可编辑)"},
         sampling + QStringList{"thinking_budget"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The lists are compared in order, so a row in the wrong place fails just like a missing
        // one.
        EXPECT_EQ(test::row_titles(APIEditPage(nullptr, c.tag)), c.api_rows);
        EXPECT_EQ(test::row_titles(ArgsEditPage(nullptr, c.tag)), c.args_rows);
        EXPECT_EQ(test::row_titles(LimitEditPage(nullptr, c.tag)),
                  (QStringList{"每分钟请求数", "每分钟 Token 数"}));
    }
}

// The thinking rows follow what the platform's protocol sends, for every declared protocol:
// its built-in platform and a user-made one of its format, each allowing every thinking field.
TEST_F(PlatformEditorTest, ThinkingRowsAreThoseTheProtocolReads) {
    // Read with at(), which throws for a style not listed, so a new ThinkingStyle needs an entry
    // here.
    const std::map<ThinkingStyle, QStringList> expected = {
        {ThinkingStyle::NONE, {}},
        {ThinkingStyle::REASONING_EFFORT, {"think_switch", "think_depth"}},
        {ThinkingStyle::ENABLE_THINKING, {"think_switch"}},
        {ThinkingStyle::THINKING_BUDGET, {"think_switch", "thinking_budget"}},
    };
    // Each platform allows all three fields, so a row can be missing only because its protocol
    // does not read the field.
    const Json every_thinking_field = {"think_switch", "think_depth", "thinking_budget"};
    Json platforms = Json::object();
    for (const VendorProtocol* protocol : vendor_protocols()) {
        platforms[std::string(protocol->tag)] = {{"key_in_settings", every_thinking_field}};
        // A protocol without an api_format cannot be chosen for a custom platform, so it is tested
        // only under its own tag.
        if (!protocol->api_format.empty())
            platforms["custom_platform_" + std::string(protocol->api_format)] = {
                {"group", "custom"},
                {"api_format", protocol->api_format},
                {"key_in_settings", every_thinking_field}};
    }
    // No page is built after this, so the editors read these short entries as stored, without
    // values filled in from the preset.
    store_settings({{"platforms", platforms}});
    for (const auto& [tag, entry] : platforms.items()) {
        SCOPED_TRACE(tag);
        QStringList rows = test::row_titles(ArgsEditPage(nullptr, tag));
        // Built-in entries carry no api_format, so the empty default leaves the tag alone to
        // decide the protocol.
        EXPECT_EQ(rows, expected.at(vendor_for(tag, entry.value("api_format", "")).thinking));
    }
}

TEST_F(PlatformEditorTest, KeysStayMaskedUntilRevealedAndNeverReachTheSettingsFile) {
    const QString key = "sk-user-secret-key-0123456789";
    {
        APIEditPage editor(nullptr, "openai");
        TextAreaCard* card = editor.api_key_card();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->is_secret());
        EXPECT_FALSE(card->is_revealed());
        EXPECT_EQ(card->masked_edit()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(card->masked_edit()->isHidden());
        EXPECT_TRUE(card->text_edit()->isHidden());

        // The two leading spaces show that trimming happens on saving: the store gets the bare
        // key, while the field keeps what was typed.
        QTest::keyClicks(card->masked_edit(), "  " + key);
        editor.flush_saves();
        EXPECT_EQ(PlatformStore::entry("openai")["api_key"], ss(key)) << "saved trimmed";

        card->reveal_button()->click();
        EXPECT_TRUE(card->is_revealed());
        EXPECT_FALSE(card->text_edit()->isHidden());
        EXPECT_TRUE(card->masked_edit()->isHidden());
        EXPECT_EQ(card->text_edit()->toPlainText(), "  " + key);
        // A second key typed into the revealed editor is saved as well.
        card->text_edit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(card->text_edit(), ",sk-second-key-000000000");
        // Hiding the key copies the text back, so what was typed while it was revealed must now be
        // in the masked field.
        card->reveal_button()->click();
        EXPECT_FALSE(card->is_revealed());
        EXPECT_EQ(card->masked_edit()->text(), "  " + key + ",sk-second-key-000000000");
    }
    // Nothing was flushed after the second key was typed; closing the editor at the end of the
    // block saved it.
    EXPECT_EQ(PlatformStore::entry("openai")["api_key"], ss(key) + ",sk-second-key-000000000");

    APIEditPage bedrock(nullptr, "amazonbedrock");
    EXPECT_TRUE(bedrock.secret_key_card()->is_secret());
    EXPECT_FALSE(bedrock.secret_key_card()->is_revealed());
    // The access key is shown in plain text, but the search below proves that it stays out of the
    // settings file like the masked keys.
    EXPECT_FALSE(bedrock.access_key_card()->is_secret());
    QTest::keyClicks(bedrock.secret_key_card()->masked_edit(), "aws-secret-value-987654321");
    bedrock.access_key_card()->text_edit()->setPlainText("AKIAEXAMPLE0001");
    bedrock.flush_saves();

    // Reopened, the editor shows the stored key masked.
    APIEditPage reopened(nullptr, "openai");
    EXPECT_EQ(reopened.api_key_card()->masked_edit()->text(), key + ",sk-second-key-000000000");
    EXPECT_FALSE(reopened.api_key_card()->is_revealed());

    // Searches for the first part of each key, so a key that was cut short in the file is found as
    // well.
    const std::string file = settings_file();
    for (const char* secret :
         {"sk-user-secret-key", "sk-second-key", "aws-secret-value", "AKIAEXAMPLE"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    // Secrets are filed under platform and field. PlatformStore::entry puts them back into the
    // entry, so its readers need not know where they are kept.
    EXPECT_EQ(secrets->secrets.at({"amazonbedrock", "secret_key"}), "aws-secret-value-987654321");
    EXPECT_EQ(PlatformStore::entry("amazonbedrock")["access_key"], "AKIAEXAMPLE0001");
}

TEST_F(PlatformEditorTest, RowsSaveEveryChange) {
    // The parameters first: the format changes to Anthropic below, which asks for no thinking.
    {
        ArgsEditPage args(nullptr, CUSTOM_OPENAI);
        SliderCard* temperature = args.slider_card("temperature");
        // The slider counts in hundredths: 100 shows as 1.00, and 70 is stored as 0.7. The penalty
        // of -150 becomes -1.5 in the same way.
        EXPECT_EQ(temperature->value(), 100);
        EXPECT_EQ(temperature->text(), "1.00");
        EXPECT_EQ(temperature->description(), "请谨慎设置，对于目标接口，此参数的默认值为 1.0");
        temperature->set_value(70);
        EXPECT_EQ(temperature->text(), "0.70");
        args.slider_card("presence_penalty")->set_value(-150);
        args.think_switch_card()->set_checked(true);
        // Index 2 is the depth stored as "high", which is checked at the end.
        args.think_depth_card()->set_current_index(2);
    }
    {
        APIEditPage editor(nullptr, CUSTOM_OPENAI);
        editor.api_url_card()->line_edit()->setText("  https://relay.example/v1/  ");
        // Saved shortly after the last change, editor still open; the rest when it closes.
        EXPECT_TRUE(editor.has_pending_saves());
        // Nothing is flushed here, so this passes only if the delayed save fires by itself while
        // events run.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                return PlatformStore::entry(CUSTOM_OPENAI)["api_url"] ==
                       "https://relay.example/v1/";
            },
            5000));
        EXPECT_FALSE(editor.has_pending_saves());
        editor.auto_complete_card()->set_checked(false);
        // The entry is looked up by its text, so the test does not depend on the order of the
        // formats.
        editor.api_format_card()->set_current_index(
            editor.api_format_card()->find_text("Anthropic"));
        editor.model_card()->combo_box()->setEditText("claude-x");
        // Sends the card's signal directly, in place of a user editing the list of models.
        Q_EMIT editor.model_card()->items_changed({"claude-x", "claude-y"});
    }
    {
        LimitEditPage limits(nullptr, CUSTOM_OPENAI);
        // The fixture's entry has no limits, so 4096 and 8000000 are the defaults filled in for
        // it.
        EXPECT_EQ(limits.rpm_card()->value(), 4096);
        EXPECT_EQ(limits.tpm_card()->value(), 8000000);
        limits.rpm_card()->set_value(60);
    }
    const Json stored = PlatformStore::entry(CUSTOM_OPENAI);
    EXPECT_EQ(stored["api_url"], "https://relay.example/v1/");
    EXPECT_EQ(stored["auto_complete"], false);
    EXPECT_EQ(stored["api_format"], "Anthropic");
    EXPECT_EQ(stored["model"], "claude-x");
    EXPECT_EQ(stored["model_datas"], Json({"claude-x", "claude-y"}));
    EXPECT_EQ(stored["rpm_limit"], 60);
    // The slider value is turned into a fraction, so this comparison allows for rounding in the
    // last digits.
    EXPECT_DOUBLE_EQ(stored["temperature"].get<double>(), 0.7);
    EXPECT_DOUBLE_EQ(stored["presence_penalty"].get<double>(), -1.5);
    EXPECT_EQ(stored["think_switch"], true);
    EXPECT_EQ(stored["think_depth"], "high");

    // Google format: the thinking budget, shown as an integer, -1 when none is stored.
    ArgsEditPage google(nullptr, CUSTOM_GOOGLE);
    SliderCard* budget = google.slider_card("thinking_budget");
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->value(), -1);
    EXPECT_EQ(budget->text(), "-1");
    EXPECT_TRUE(budget->description().endsWith("-1 (-1代表自动)"));
    // The budget is a plain integer: unlike the temperature, it is stored as 2048 without dividing
    // by 100.
    budget->set_value(2048);
    google.flush_saves();
    EXPECT_EQ(PlatformStore::entry(CUSTOM_GOOGLE)["thinking_budget"], 2048);
}

TEST_F(PlatformEditorTest, ExtraBodyIsStoredOnlyWhenItIsAMap) {
    struct Case {
        const char* typed;
        Json stored; // null: nothing stored, the previous map stays
    };
    // Single-quoted maps are accepted next to JSON, but the quotes cannot simply be swapped, or
    // "it's fine" would break. Half-typed text and a list leave the old map in place, while null
    // and blank text clear it to an empty one.
    const Case cases[] = {
        {R"({"provider": {"order": ["A", "B"]}})", {{"provider", {{"order", {"A", "B"}}}}}},
        {"{'a': 1}", {{"a", 1}}},
        {R"({"note": "it's fine"})", {{"note", "it's fine"}}},
        {"{'a': ", nullptr},
        {"[1, 2]", nullptr},
        {"null", Json::object()},
        {"   ", Json::object()},
    };
    PlatformStore::set_field("openai", "extra_body", {{"kept", true}});
    ArgsEditPage args(nullptr, "openai");
    TextAreaCard* card = args.extra_body_card();
    EXPECT_TRUE(card->text().contains("\"kept\": true"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the known map back before each case, so a value left by the previous one cannot
        // make a case pass that stored nothing.
        PlatformStore::set_field("openai", "extra_body", {{"kept", true}});
        card->text_edit()->setPlainText(c.typed);
        args.flush_saves();
        const Json expected = c.stored.is_null() ? Json{{"kept", true}} : c.stored;
        EXPECT_EQ(PlatformStore::entry("openai")["extra_body"], expected);
        // The card shows an error exactly when the text was not stored, so the user can tell that
        // the old map is still in use.
        EXPECT_EQ(card->error().isEmpty(), !c.stored.is_null());
    }
}
