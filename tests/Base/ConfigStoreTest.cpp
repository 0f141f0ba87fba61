/*
 * Runs ConfigStore against a real file in a temporary directory and a credential store held in
 * memory. A save merges the given top-level keys into the file and moves platform keys to the
 * credential store; a load puts them back into the map it returns. The tests reach around the
 * store to set up its hard cases: they rewrite the file directly, make the credential store
 * unreachable, or open a second store on the same file.
 */
#include "Base/ConfigStore.h"
#include "Base/ConfigKeys.h"
#include "Base/SettingsCredentials.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace lirane;

namespace {

// Members are built in the order they are declared: file needs dir, and store needs both file and
// secrets, so they cannot be reordered freely.
struct ConfigStoreTest : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / "Resource" / "config.json";
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    ConfigStore store{file, secrets};
    test::ConsoleCapture console;

    // Writes past the store, as a hand edit would. The directory is created first because a test
    // may call this before any save, and the unnamed stream closes at the end of the statement, so
    // the content is on disk when the store reads it.
    void write_file(const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    std::string file_text() const { return read_text_file(file); }
    Json file_json() const { return Json::parse(file_text()); }
    // Tells which file is there, not what it holds: replacing the file with an equal one changes
    // this number, which a comparison of the text would not show.
    ino_t inode() const {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_ino;
    }
};

Json platform(const std::string& api_key, const std::string& secret_key = "") {
    return {{"api_url", "https://api.example.com"},
            {"api_key", api_key},
            {"access_key", ""},
            {"secret_key", secret_key}};
}

} // namespace

TEST_F(ConfigStoreTest, MissingFileLoadsEmptyWithWarningAndFirstSaveCreatesIt) {
    EXPECT_EQ(store.load_config(), Json::object());
    EXPECT_NE(console.text().find("[WARNING] 配置文件不存在 ..."), std::string::npos);

    // The test has not created the Resource directory, so this save has to make it along with the
    // file.
    store.save_config({{"theme", "dark"}, {"target_language", "日本語"}});
    EXPECT_EQ(file_text(), "{\n    \"theme\": \"dark\",\n    \"target_language\": \"日本語\"\n}")
        << "4-space indentation, non-ASCII written as itself";
}

TEST_F(ConfigStoreTest, SaveMergesTopLevelKeysAndSkipsWritingWhenNothingChanges) {
    store.save_config({{"theme", "light"},
                       {"round_limit", 10},
                       {"api_settings", {{"translate", "a"}, {"polish", "b"}}}});
    // Taken after the first save, since that save is what creates the file.
    const auto before = inode();

    // The value equals the stored one, so the merge changes nothing. The result is the whole
    // merged map, which is why theme can be read from it though it was not passed in.
    const auto merged = store.save_config({{"round_limit", 10}});
    EXPECT_EQ(inode(), before) << "equal content must not touch the file";
    EXPECT_EQ(merged["theme"], "light");

    // The merge goes one level deep only: api_settings held translate and polish, and after this
    // save polish is gone.
    store.save_config({{"api_settings", {{"translate", "c"}}}});
    const auto saved = file_json();
    EXPECT_EQ(saved["theme"], "light") << "keys absent from the new map are kept";
    EXPECT_EQ(saved["api_settings"], (Json{{"translate", "c"}}))
        << "a present key is replaced whole";
}

TEST_F(ConfigStoreTest, FillConfigAddsOnlyWhatIsMissing) {
    const Json stored = {
        {"response_check_switch",
         {{"return_to_original_text_check", false},
          {"residual_original_text_check", false},
          {"newline_character_count_check", true}}},
        {"prompt_dictionary_data", Json::array()},
        {"characterization_data", Json::array()},
        {"api_settings", "not a map"},
    };
    // Missing entries are filled in inside nested maps too: of the four switches only
    // reply_format_check is absent, so it alone comes from the defaults, and the three stored
    // values stay as they are.
    const auto filled = ConfigStore::fill_config(stored, config_defaults());
    EXPECT_EQ(filled["response_check_switch"], (Json{{"return_to_original_text_check", false},
                                                     {"residual_original_text_check", false},
                                                     {"newline_character_count_check", true},
                                                     {"reply_format_check", false}}));
    EXPECT_TRUE(filled["characterization_data"].empty())
        << "a user who deleted every row keeps none";
    EXPECT_EQ(filled["api_settings"], "not a map") << "the user's value is kept";
    EXPECT_EQ(filled["theme"], "light");

    // With nothing stored, the default list arrives with its one row, so the empty list above is
    // the stored one being respected and not an empty default.
    const auto fresh = ConfigStore::fill_config(Json::object(), config_defaults());
    EXPECT_EQ(fresh["characterization_data"].size(), 1u);
    EXPECT_EQ(fresh, config_defaults());
}

TEST_F(ConfigStoreTest, FillConfigNeverExtendsAStoredList) {
    const Json defaults = {{"prompt_dictionary_data", Json::array({{{"src", "a"}, {"dst", "b"}}})}};
    // An empty list counts as a stored value. Were lists filled like maps, the row a to b would
    // come back after the user deleted it.
    const auto filled =
        ConfigStore::fill_config({{"prompt_dictionary_data", Json::array()}}, defaults);
    EXPECT_TRUE(filled["prompt_dictionary_data"].empty());
}

TEST_F(ConfigStoreTest, KeysLeaveTheFileAtEverySaveAndComeBackAtEveryLoad) {
    store.save_config(
        {{"platforms",
          {{"openai", platform("sk-one,sk-two")}, {"amazonbedrock", platform("", "aws-secret")}}}});

    // Searches the raw text, so a key would be found anywhere in the file and not just in its own
    // field.
    EXPECT_EQ(file_text().find("sk-one"), std::string::npos);
    EXPECT_EQ(file_text().find("aws-secret"), std::string::npos);
    // The field itself stays in the file as an empty string, and the address beside it, which is
    // no key, is left alone.
    EXPECT_EQ(file_json()["platforms"]["openai"]["api_key"], "");
    EXPECT_EQ(file_json()["platforms"]["openai"]["api_url"], "https://api.example.com");
    // Entries are filed under platform and field name. A list of keys separated by commas is kept
    // as one value, not split.
    EXPECT_EQ(secrets->secrets.at({"openai", "api_key"}), "sk-one,sk-two");
    EXPECT_EQ(secrets->secrets.at({"amazonbedrock", "secret_key"}), "aws-secret");

    auto loaded = store.load_config();
    EXPECT_EQ(loaded["platforms"]["openai"]["api_key"], "sk-one,sk-two");
    EXPECT_EQ(loaded["platforms"]["amazonbedrock"]["secret_key"], "aws-secret");

    // Saving the complete map just loaded changes nothing.
    const auto before = inode();
    // The loaded map carries the real keys while the file has empty fields, so the two can match
    // only once the keys have been taken out of the map.
    store.save_config(loaded);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(console.text().find("sk-one"), std::string::npos) << "no key in any log line";
}

TEST_F(ConfigStoreTest, PlainTextKeyInTheFileMovesOutAtTheFirstLoad) {
    write_file(R"({"theme": "dark", "platforms": {"deepseek": {"api_key": "sk-plain"}}})");
    // This load also writes: it hands the key to the credential store and empties the field in the
    // file, while the caller still gets the key.
    EXPECT_EQ(store.load_config()["platforms"]["deepseek"]["api_key"], "sk-plain");
    EXPECT_EQ(file_json()["platforms"]["deepseek"]["api_key"], "");
    EXPECT_EQ(file_json()["theme"], "dark");
    EXPECT_EQ(secrets->secrets.at({"deepseek", "api_key"}), "sk-plain");

    // A store that refuses the key leaves it where it is, and the next save tries again.
    write_file(R"({"platforms": {"deepseek": {"api_key": "sk-second"}}})");
    secrets->unreachable = true;
    // The key still reaches the caller, now straight from the file. Emptying the field before the
    // credential store had accepted the key would lose it for good.
    EXPECT_EQ(store.load_config()["platforms"]["deepseek"]["api_key"], "sk-second");
    EXPECT_EQ(file_json()["platforms"]["deepseek"]["api_key"], "sk-second");
    secrets->unreachable = false;
    // The load supplies the key from the file, and with the credential store reachable again this
    // round trip ends with the key there and the field empty.
    store.save_config(store.load_config());
    EXPECT_EQ(file_json()["platforms"]["deepseek"]["api_key"], "");
    EXPECT_EQ(secrets->secrets.at({"deepseek", "api_key"}), "sk-second");
}

TEST_F(ConfigStoreTest, SettingsStayInMemoryUntilTheFileChangesOnDisk) {
    store.save_config({{"theme", "dark"}, {"platforms", {{"a", platform("key-a")}}}});
    // Nothing on disk changed: the settings come from memory, without asking the key store.
    secrets->unreachable = true;
    // A load that asked the credential store now would fail to get the key, so the right answer
    // shows that the map in memory was used.
    EXPECT_EQ(store.load_config()["platforms"]["a"]["api_key"], "key-a");
    secrets->unreachable = false;

    // A hand edit counts at the next read.
    write_file(R"({"theme": "light", "round_limit": 3})");
    EXPECT_EQ(store.load_config()["theme"], "light");
    // Unlike load_config, settings() adds the defaults to what it returns; round_limit comes from
    // the file and target_language from the table.
    const auto settings = store.settings();
    EXPECT_EQ(settings["round_limit"], 3);
    EXPECT_EQ(settings["target_language"], "chinese_simplified") << "defaults are filled in";
    EXPECT_FALSE(file_json().contains("target_language")) << "but not written";
}

TEST_F(ConfigStoreTest, ClearedKeysAndDeletedPlatformsLeaveTheCredentialStore) {
    store.save_config({{"platforms", {{"a", platform("key-a")}, {"b", platform("key-b")}}}});
    auto config = store.load_config();
    // The two ways a key goes away: its field is emptied, or its whole platform is missing from
    // the saved map. Both must remove the entry, or old keys would pile up in the credential
    // store.
    config["platforms"]["a"]["api_key"] = "";
    config["platforms"].erase("b");
    store.save_config(config);
    EXPECT_TRUE(secrets->secrets.empty());
}

TEST_F(ConfigStoreTest, UnreadableCredentialStoreNeverWipesStoredKeys) {
    store.save_config({{"platforms", {{"a", platform("key-a")}}}});
    secrets->unreachable = true;
    // A second store is needed because the first one still has the settings in memory and would
    // not ask for the key again.
    ConfigStore next_start{file, secrets};
    auto config = next_start.load_config(); // the key cannot be restored: the field stays empty
    EXPECT_EQ(config["platforms"]["a"]["api_key"], "");
    secrets->unreachable = false;
    config["theme"] = "dark";
    // The saved map has an empty api_key, just like one the user cleared. Here the field is empty
    // because the read failed, so the entry must survive the save.
    next_start.save_config(config);
    EXPECT_EQ(secrets->secrets.at({"a", "api_key"}), "key-a");
    EXPECT_NE(console.text().find("[ERROR] Could not read the api_key of platform a"),
              std::string::npos);
}

TEST_F(ConfigStoreTest, BrokenFileIsReportedWithLineAndColumnAndNeverOverwritten) {
    const std::string broken = "{\n    \"theme\": \"dark\",\n    \"round_limit\": ,\n}";
    write_file(broken);

    EXPECT_EQ(store.load_config(), Json::object());
    store.load_config();
    // The caller gets the merged map although the file is left as it is, so the user can still
    // repair the text by hand.
    const auto saved = store.save_config({{"theme", "light"}});
    EXPECT_EQ(saved["theme"], "light");
    EXPECT_EQ(file_text(), broken);

    const auto log = console.text();
    const auto first = log.find("config.json is not valid JSON (line 3, column 20)");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("config.json is not valid JSON", first + 1), std::string::npos)
        << "the same fault is reported once";

    // Valid JSON, but not a map of settings: it loads as empty and is protected from saves in the
    // same way.
    write_file(R"(["an array"])");
    EXPECT_EQ(store.load_config(), Json::object());
    store.save_config({{"theme", "light"}});
    EXPECT_EQ(file_text(), R"(["an array"])");
}

TEST_F(ConfigStoreTest, ConcurrentSavesOfDifferentKeysLeaveAValidFileWithEveryKey) {
    // Each thread writes a key of its own with the values 0 to 49. If reading, merging and writing
    // were not one step, a save could put back another thread's older value, and some key could
    // end below 49.
    constexpr int THREADS = 4, SAVES = 50;
    {
        // Leaving this block joins the threads, so the file is read only after the last save has
        // finished.
        std::vector<std::jthread> savers;
        for (int t = 0; t < THREADS; ++t) {
            savers.emplace_back([this, t] {
                for (int i = 0; i < SAVES; ++i) {
                    store.save_config({{"key" + std::to_string(t), i}});
                }
            });
        }
    }
    const auto saved = file_json();
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(saved["key" + std::to_string(t)], SAVES - 1);
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        // Adds 1 for each entry in the directory other than the settings file.
        leftovers += entry.path() != file;
    }
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left behind";
}

// lirane-cli --config names other settings files; each keeps its own keys for a platform,
// and the program's own file keeps the keys it stored before there were several.
TEST_F(ConfigStoreTest, EverySettingsFileKeepsItsOwnKeysForOnePlatform) {
    const auto own = file; // the program's own settings file
    const auto file_a = dir / "a" / "settings.json";
    const auto file_b = dir / "b" / "settings.json";
    // Builds a new store at each call, so every load below starts from the disk and the credential
    // store and not from settings already in memory.
    auto open = [&](const std::filesystem::path& path) {
        return std::make_unique<ConfigStore>(path,
                                             credentials_for_settings_file(path, secrets, own));
    };
    // Put in under the plain platform name, with no mark of a settings file: the program's own
    // file must still find it there.
    secrets->secrets[{"mock", "api_key"}] = "key-stored-before"; // by the program's own file
    write_file(R"({"platforms": {"mock": {"api_key": ""}}})");
    // Both files use the same platform and field name. If they shared one entry, the second load
    // would replace key-a with key-b.
    for (const auto& [path, key] : {std::pair{file_a, "key-a"}, std::pair{file_b, "key-b"}}) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << R"({"platforms": {"mock": {"api_key": ")" << key << R"("}}})";
        open(path)->load_config(); // the key leaves the file
        EXPECT_EQ(read_text_file(path).find(key), std::string::npos);
    }

    struct Case {
        std::filesystem::path file;
        const char* key;
    };
    // The last path goes through directory b and back up, which works on disk because the loop
    // above has created b.
    const Case cases[] = {
        {file_a, "key-a"},
        {file_b, "key-b"},
        {own, "key-stored-before"},
        // Another spelling of a file is the same file.
        {dir / "b" / ".." / "a" / "settings.json", "key-a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(open(c.file)->load_config()["platforms"]["mock"]["api_key"], c.key);
    }

    // Deleting the platform in one file removes that file's key only.
    auto store_b = open(file_b);
    store_b->save_config({{"platforms", Json::object()}});
    EXPECT_EQ(open(file_a)->load_config()["platforms"]["mock"]["api_key"], "key-a");
    EXPECT_EQ(open(own)->load_config()["platforms"]["mock"]["api_key"], "key-stored-before");
    // Three keys were stored, one for each file, and one was removed.
    EXPECT_EQ(secrets->secrets.size(), 2u);
}
