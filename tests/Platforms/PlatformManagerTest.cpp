// Making, renaming, deleting and choosing platforms, and what a task start makes of a choice
// that is gone.
#include "ModuleFolders/Platforms/PlatformManager.h"
#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"
#include "ModuleFolders/TaskConfig/PlatformRun.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// Each test gets its own config file and in-memory credential store, starting with one platform
// that is not custom. The constructor body may use dir and secrets although they are declared
// further down, because members are initialised before it runs.
struct PlatformManagerTest : ::testing::Test {
    PlatformManagerTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
        Base::save_config({{"platforms", {{"openai", {{"group", "online"}, {"model", "gpt"}}}}}});
    }
    // The store is shared through Base, so it is detached here, before the members, and with them
    // the temporary folder, are destroyed.
    ~PlatformManagerTest() override { Base::set_config_store(nullptr); }

    static Json platform(const std::string& tag) { return Base::load_config()["platforms"][tag]; }

    // Returns the message of a PlatformEditError. An edit that passes yields "no error", which
    // then fails the comparison, and an exception of another type escapes and fails the test.
    template <class Edit>
    static std::string edit_error(Edit edit) {
        try {
            edit();
        } catch (const PlatformEditError& e) {
            return e.what();
        }
        return "no error";
    }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
};

} // namespace

TEST_F(PlatformManagerTest, NewCustomPlatformIsTheTemplateUnderAFreshSixDigitTag) {
    const auto tag = PlatformManager::add_custom_platform("  My relay \n");
    EXPECT_TRUE(tag.starts_with("custom_platform_")) << tag;
    const auto digits = tag.substr(std::string("custom_platform_").size());
    ASSERT_EQ(digits.size(), 6u);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit)) << tag;
    // Together with the length check this bounds the number to 100000 to 999999, so it has no
    // leading zero.
    EXPECT_GE(std::stoi(digits), 100000);

    const auto entry = platform(tag);
    EXPECT_EQ(entry["tag"], tag);
    EXPECT_EQ(entry["name"], "My relay");
    for (const auto& [field, value] : PlatformPreset::custom_template().items()) {
        EXPECT_EQ(entry[field], value) << field;
    }
    EXPECT_TRUE(platform("openai").is_object()) << "other platforms are kept";

    // A drawn number that is taken is drawn again.
    const Json taken = {{"custom_platform_123456", Json::object()}};
    // The draw function is passed in to make the test repeatable: the first draw gives 123456,
    // which is taken, and later ones give 654321, which is free.
    int draws = 0;
    const auto next =
        PlatformManager::new_custom_tag(taken, [&] { return ++draws == 1 ? 123456 : 654321; });
    EXPECT_EQ(next, "custom_platform_654321");

    // The name is trimmed before the check, so one made of blanks counts as empty.
    EXPECT_EQ(edit_error([] { PlatformManager::add_custom_platform(" \t "); }), "接口名称不能为空");
}

TEST_F(PlatformManagerTest, KeysOfANewCustomPlatformGoToTheCredentialStoreNotTheFile) {
    const auto tag = PlatformManager::add_custom_platform("Relay");
    auto config = Base::load_config();
    config["platforms"][tag]["api_key"] = "sk-relay-secret-0001,sk-relay-secret-0002";
    Base::save_config(config);

    // The text searched for is the common start of both keys, so finding either of them in the
    // file fails the test.
    EXPECT_EQ(read_text_file(dir / "config.json").find("sk-relay-secret"), std::string::npos);
    // The comma-separated list is stored as one secret under the pair of tag and field name, and
    // loading puts it back into the entry.
    EXPECT_EQ(secrets->secrets.at({tag, "api_key"}), "sk-relay-secret-0001,sk-relay-secret-0002");
    EXPECT_EQ(platform(tag)["api_key"], "sk-relay-secret-0001,sk-relay-secret-0002");
}

TEST_F(PlatformManagerTest, DeletingTheChosenPlatformLeavesNoneChosenAndTheTaskCannotStart) {
    const auto tag = PlatformManager::add_custom_platform("Relay");
    PlatformManager::assign_platform("translate", tag);
    PlatformManager::assign_platform("polish", tag);
    auto config = Base::load_config();
    config["platforms"][tag]["api_key"] = "sk-relay-secret-0001";
    Base::save_config(config);
    // Shows that the platform resolves before the deletion, so the refusals below can only come
    // from deleting it.
    EXPECT_NO_THROW(resolve_platform(Base::load_config(), tag));

    PlatformManager::delete_custom_platform(tag);
    const auto stored = Base::load_config();
    EXPECT_FALSE(stored["platforms"].contains(tag));
    // Both tasks used the deleted platform, so both choices must be cleared. The entries stay in
    // the map as null instead of being removed.
    EXPECT_EQ(stored["api_settings"], (Json{{"translate", nullptr}, {"polish", nullptr}}));
    EXPECT_EQ(secrets->secrets.count({tag, "api_key"}), 0u) << "the deleted platform's key lingers";

    // ADD_FAILURE records a failure without throwing by default, so the handler below does not
    // swallow it.
    for (const auto mode : {TaskType::TRANSLATION, TaskType::POLISH}) {
        try {
            resolve_platform_for(Base::load_config(), mode);
            ADD_FAILURE() << "a task started without a platform";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("未设置"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PlatformManagerTest, DeletingAnotherPlatformKeepsTheChoices) {
    const auto kept = PlatformManager::add_custom_platform("Kept");
    const auto gone = PlatformManager::add_custom_platform("Gone");
    PlatformManager::assign_platform("translate", kept);
    PlatformManager::assign_platform("polish", "openai");
    PlatformManager::delete_custom_platform(gone);
    // One choice is a custom platform and the other is not, so the deletion must clear only
    // choices that match the deleted tag.
    EXPECT_EQ(Base::load_config()["api_settings"],
              (Json{{"translate", kept}, {"polish", "openai"}}));
}

TEST_F(PlatformManagerTest, EditsOfPlatformsThatDoNotExistOrMayNotChangeAreRefused) {
    const auto tag = PlatformManager::add_custom_platform("Relay");
    PlatformManager::rename_custom_platform(tag, "  Relay two ");
    EXPECT_EQ(platform(tag)["name"], "Relay two");

    // Taken after the valid rename, so the comparison at the end covers the refused edits alone.
    const auto before = read_text_file(dir / "config.json");
    struct Case {
        std::function<void()> edit;
        std::string message;
    };
    // The openai entry does exist in this fixture, yet deleting it is refused with the same
    // message as an unknown tag, because only custom platforms can be deleted.
    const Case cases[] = {
        {[&] { PlatformManager::rename_custom_platform(tag, "  "); }, "接口名称不能为空"},
        {[] { PlatformManager::rename_custom_platform("custom_platform_000000", "X"); },
         "接口不存在"},
        {[] { PlatformManager::delete_custom_platform("custom_platform_000000"); }, "接口不存在"},
        {[] { PlatformManager::delete_custom_platform("openai"); }, "接口不存在"},
        {[] { PlatformManager::assign_platform("translate", "nowhere"); },
         "接口 'nowhere' 不存在!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit_error(c.edit), c.message);
    }
    // An unknown task name is reported by a different exception type than a bad platform, so it
    // cannot go through edit_error, which catches PlatformEditError only.
    EXPECT_THROW(PlatformManager::assign_platform("proofread", tag), std::invalid_argument);
    EXPECT_EQ(read_text_file(dir / "config.json"), before) << "a refused edit changed the file";
}
