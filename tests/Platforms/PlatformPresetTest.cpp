// How the shipped preset meets the stored platforms at start, and the shipped preset itself.
#include "ModuleFolders/Platforms/PlatformPreset.h"
#include "Base/Base.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lirane;

namespace {

// Built from the source folder given at compile time, so the tests read the real preset whatever
// the working directory is.
const std::filesystem::path SHIPPED_PRESET =
    std::filesystem::path(LIRANE_SOURCE_DIR) / "Resource" / "platforms" / "preset.json";

// Builds a preset entry whose values differ from the stored ones in the merge test, so each result
// shows which side it came from. The editable argument becomes key_in_settings, the list of fields
// in which a stored value may win over the preset.
Json preset_entry(const std::string& tag, const std::string& model, Json editable) {
    return {{"tag", tag},
            {"group", "online"},
            {"name", tag + " (preset)"},
            {"api_url", "https://" + tag + ".example/v1"},
            {"api_key", ""},
            {"model", model},
            {"rpm_limit", 100},
            {"key_in_settings", std::move(editable)}};
}

} // namespace

TEST(PlatformPreset, MergeKeepsTheUsersEditsOfEditableFieldsOnlyAndTheirOwnPlatforms) {
    // The editable lists differ on purpose: alpha may keep its address, while rpm_limit is listed
    // nowhere and so must come from the preset in each entry.
    const Json preset = {
        {"alpha", preset_entry("alpha", "a-2", {"api_key", "model", "api_url"})},
        {"beta", preset_entry("beta", "b-2", {"api_key", "model"})},
        {"gamma", preset_entry("gamma", "g-1", {"model"})},
    };
    const Json stored = {
        // Out of preset order, to show the preset's order wins.
        {"beta", {{"tag", "beta"}, {"model", nullptr}, {"api_key", "sk-beta"}, {"rpm_limit", 5}}},
        {"alpha",
         {{"tag", "alpha"},
          {"name", "renamed by hand"},
          {"model", "a-1-edited"},
          {"api_url", "https://proxy.example/v1"},
          {"rpm_limit", 7}}},
        {"custom_platform_123456",
         {{"tag", "custom_platform_123456"},
          {"group", "custom"},
          {"name", "Mine"},
          {"model", "my-model"},
          {"api_key", "sk-mine"},
          {"extra_body", {{"provider", "x"}}},
          {"format_datas", {"OpenAI"}},
          {"key_in_settings", {"api_url"}},
          {"temperature", nullptr}}},
        // Written by an older version without a group.
        {"custom_platform_654321", {{"name", "Old"}, {"model", "old-model"}}},
        // A platform an old preset had and the new one dropped.
        {"retired", {{"tag", "retired"}, {"group", "online"}, {"model", "x"}}},
    };
    const auto merged = PlatformPreset::merge_platforms(preset, stored);
    const auto& custom = PlatformPreset::custom_template();

    std::vector<std::string> tags;
    for (const auto& [tag, entry] : merged.items()) {
        tags.push_back(tag);
    }
    // Preset platforms come first in preset order, then the custom ones in stored order. Sorting
    // by tag would put the custom ones before gamma, so this also shows that insertion order is
    // kept. The entry retired is dropped, while custom_platform_654321 survives even without a
    // group.
    EXPECT_EQ(tags, (std::vector<std::string>{"alpha", "beta", "gamma", "custom_platform_123456",
                                              "custom_platform_654321"}));

    struct Case {
        const char* tag;
        const char* field;
        Json expected;
        const char* why;
    };
    // Each row names one field and the side that must win. For example, alpha stores rpm_limit 7,
    // but the field is not editable, so the preset's 100 is expected. The values 1.0 and 4096 are
    // written out, unlike format_datas and key_in_settings, which are read from the template, so a
    // change of those two defaults needs an edit here.
    const Case cases[] = {
        {"alpha", "model", "a-1-edited", "an edited editable field is kept"},
        {"alpha", "api_url", "https://proxy.example/v1", "an edited address is kept"},
        {"alpha", "name", "alpha (preset)", "a field outside key_in_settings is the preset's"},
        {"alpha", "rpm_limit", 100, "limits not listed as editable are the preset's"},
        {"beta", "model", "b-2", "a stored null does not replace the preset value"},
        {"beta", "api_key", "sk-beta", "the key is kept"},
        {"gamma", "model", "g-1", "a platform the user never stored is the preset's"},
        {"custom_platform_123456", "model", "my-model", "a custom platform keeps its model"},
        {"custom_platform_123456", "api_key", "sk-mine", "and its key"},
        {"custom_platform_123456", "extra_body", {{"provider", "x"}}, "and its extra body"},
        {"custom_platform_123456", "format_datas", custom["format_datas"],
         "format_datas is always the template's"},
        {"custom_platform_123456", "key_in_settings", custom["key_in_settings"],
         "key_in_settings is always the template's"},
        {"custom_platform_123456", "temperature", 1.0, "a null field is filled"},
        {"custom_platform_123456", "rpm_limit", 4096, "a missing field is filled"},
        {"custom_platform_654321", "group", "custom", "an old custom entry gets its group"},
        {"custom_platform_654321", "tag", "custom_platform_654321", "and its tag"},
        {"custom_platform_654321", "model", "old-model", "and keeps what it had"},
    };
    for (const auto& c : cases) {
        // The merged object is const, and indexing a const JSON object with a missing key is
        // undefined, so the tag must be confirmed before the lookup.
        ASSERT_TRUE(merged.contains(c.tag)) << c.tag;
        // A missing field reads as null here, so it shows up as a failed comparison with its
        // reason instead of an exception.
        EXPECT_EQ(merged[c.tag].value(c.field, Json()), c.expected)
            << c.tag << "." << c.field << ": " << c.why;
    }
}

TEST(PlatformPreset, ChoicesOfPlatformsThatAreGoneBecomeNone) {
    const Json platforms = {{"openai", Json::object()}};
    // Both tasks are present in the result whatever comes in: a tag absent from platforms turns
    // into null, and settings that are not a map are treated as if nothing had been chosen.
    const auto settings = PlatformPreset::without_missing_choices(
        {{"translate", "openai"}, {"polish", "retired"}}, platforms);
    EXPECT_EQ(settings, (Json{{"translate", "openai"}, {"polish", nullptr}}));
    EXPECT_EQ(PlatformPreset::without_missing_choices("not a map", platforms),
              (Json{{"translate", nullptr}, {"polish", nullptr}}));
}

// Gives each test an empty temporary folder for config.json and a credential store it can inspect.
// No config is saved here, so each test first writes the state that a start would find.
struct PresetStartTest : ::testing::Test {
    PresetStartTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    // Detaches the shared store so that no later test reaches a config in a folder that is already
    // removed.
    ~PresetStartTest() override { Base::set_config_store(nullptr); }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
};

TEST_F(PresetStartTest, StartMergesTheShippedPresetKeepsKeysOutOfTheFileAndClearsLostChoices) {
    // Saving moves both keys into the credential store first. That makes the last check
    // meaningful, since the key of retired has to be removed from there by the merge.
    Base::save_config({
        {"platforms",
         {{"openai", {{"api_key", "sk-openai-secret-key"}, {"model", "gpt-4o"}}},
          {"retired", {{"group", "online"}, {"api_key", "sk-retired"}}}}},
        {"api_settings", {{"translate", "openai"}, {"polish", "retired"}}},
    });
    const auto saved = PlatformPreset::load_preset_into_config(SHIPPED_PRESET);

    const auto preset =
        PlatformPreset::preset_platforms(PlatformPreset::load_preset(SHIPPED_PRESET));
    // No custom platform was stored, so the merged set must be exactly as large as the preset; a
    // leftover retired entry would make it one larger.
    EXPECT_EQ(saved["platforms"].size(), preset.size());
    EXPECT_FALSE(saved["platforms"].contains("retired"));
    EXPECT_EQ(saved["api_settings"], (Json{{"translate", "openai"}, {"polish", nullptr}}));

    // Read again through the store instead of using the returned value, to show that what was
    // written can be joined with its key once more.
    const auto reloaded = Base::load_config();
    EXPECT_EQ(reloaded["platforms"]["openai"]["api_key"], "sk-openai-secret-key");
    EXPECT_EQ(reloaded["platforms"]["openai"]["model"], "gpt-4o");
    // The stored entry had no address, so this value can only have come from the preset.
    EXPECT_EQ(reloaded["platforms"]["openai"]["api_url"], preset["openai"]["api_url"]);
    const auto file = read_text_file(dir / "config.json");
    EXPECT_EQ(file.find("sk-openai-secret-key"), std::string::npos);
    EXPECT_EQ(secrets->secrets.count({"retired", "api_key"}), 0u) << "a dropped key lingers";
}

TEST_F(PresetStartTest, MissingPresetLeavesTheCustomPlatformsOnly) {
    Base::save_config({{"platforms",
                        {{"openai", {{"model", "gpt-4o"}}},
                         {"custom_platform_111111", {{"group", "custom"}, {"name", "Mine"}}}}}});
    // Without a preset there are no preset platforms to merge with, so openai is dropped like any
    // platform the preset lacks, and only the custom one remains. The missing file is reported on
    // the console and does not stop the start.
    const auto saved = PlatformPreset::load_preset_into_config(dir / "nowhere.json");
    EXPECT_NE(console.text().find("未找到"), std::string::npos);
    EXPECT_EQ(saved["platforms"].size(), 1u);
    EXPECT_TRUE(saved["platforms"].contains("custom_platform_111111"));

    // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
    // before it is loaded. A parse error gives an empty object and a console line naming the file,
    // not an exception.
    std::ofstream(dir / "broken.json") << "{\"platforms\": ";
    EXPECT_EQ(PlatformPreset::load_preset(dir / "broken.json"), Json::object());
    EXPECT_NE(console.text().find("broken.json"), std::string::npos);
}

TEST(ShippedPreset, EveryPlatformHasEveryEntryFieldAnIconAndNoKey) {
    const auto platforms =
        PlatformPreset::preset_platforms(PlatformPreset::load_preset(SHIPPED_PRESET));
    // Fields that each shipped entry must carry, even where a platform has no use for them. The
    // check goes one way: a field missing from this list is not noticed when an entry has it.
    const std::vector<std::string> fields = {"tag",
                                             "group",
                                             "name",
                                             "icon",
                                             "api_url",
                                             "auto_complete",
                                             "api_key",
                                             "api_format",
                                             "format_datas",
                                             "model",
                                             "model_datas",
                                             "region",
                                             "region_datas",
                                             "access_key",
                                             "secret_key",
                                             "rpm_limit",
                                             "tpm_limit",
                                             "temperature",
                                             "top_p",
                                             "presence_penalty",
                                             "frequency_penalty",
                                             "extra_body",
                                             "think_switch",
                                             "think_depth",
                                             "thinking_budget",
                                             "key_in_settings"};
    // These tags must stay in the preset, because a stored platform that is not custom is dropped
    // at the next start once its tag is gone. Further platforms may be added without touching this
    // list.
    for (const char* tag : {"openai", "anthropic", "google", "cohere", "amazonbedrock", "dashscope",
                            "sakura", "LocalLLM", "deepseek", "moonshot", "zhipu", "volcengine",
                            "openrouter", "siliconflow", "groq", "mistral", "xai"}) {
        ASSERT_TRUE(platforms.contains(tag)) << tag;
    }
    for (const auto& [tag, entry] : platforms.items()) {
        for (const auto& field : fields) {
            EXPECT_TRUE(entry.contains(field)) << tag << " lacks " << field;
        }
        // The tag is held twice, as the map key and inside the entry, and the two must agree.
        EXPECT_EQ(entry["tag"], tag);
        // The group custom is left to platforms made by the user, so a shipped entry may not use
        // it.
        EXPECT_TRUE(entry["group"] == "local" || entry["group"] == "online") << tag;
        for (const char* secret : {"api_key", "access_key", "secret_key"}) {
            EXPECT_EQ(entry[secret], "") << tag << " ships a " << secret;
        }
        // A misspelled name here would match no field, and the user's edit of the intended field
        // would be replaced by the preset's value at the next merge.
        for (const auto& editable : entry["key_in_settings"]) {
            EXPECT_TRUE(entry.contains(editable.get<std::string>()))
                << tag << " lists " << editable << " as editable but has no such field";
        }
        EXPECT_NE(
            std::find(entry["model_datas"].begin(), entry["model_datas"].end(), entry["model"]),
            entry["model_datas"].end())
            << tag << ": the default model is not offered";
        // The icon field holds a bare file name without its extension, so the value openai would
        // stand for openai.png in the Icon folder.
        const auto icon = std::filesystem::path(LIRANE_SOURCE_DIR) / "Resource" / "platforms" /
                          "Icon" / (entry["icon"].get<std::string>() + ".png");
        EXPECT_TRUE(std::filesystem::exists(icon)) << icon;
    }
}
