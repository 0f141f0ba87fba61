// Runs inside tests/support/with-secret-service: a private session bus with a fresh GNOME
// Keyring.
#include "Base/ConfigStore.h"
#include "Base/CredentialStore.h"
#include "Base/SecretServiceCredentialStore.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(SecretService, StoresReadsAndRemovesKeys) {
    ASSERT_TRUE(SecretServiceCredentialStore::available());
    SecretServiceCredentialStore store;
    EXPECT_EQ(store.get("openai", "api_key"), std::nullopt);
    store.set("openai", "api_key", "sk-live-1");
    store.set("openai", "api_key", "sk-live-2");
    store.set("amazonbedrock", "access_key", "AKIA");
    EXPECT_EQ(store.get("openai", "api_key"), "sk-live-2");
    EXPECT_EQ(store.get("amazonbedrock", "access_key"), "AKIA");
    store.remove("openai", "api_key");
    store.remove("openai", "api_key");
    EXPECT_EQ(store.get("openai", "api_key"), std::nullopt);
    EXPECT_EQ(store.get("amazonbedrock", "access_key"), "AKIA");
}

TEST(SecretService, ConfigKeysRoundTripThroughTheSystemStore) {
    test::TempDir dir;
    test::ConsoleCapture console;
    auto credentials = make_system_credential_store();
    EXPECT_EQ(credentials->describe(), "the Secret Service");

    ConfigStore store(dir / "config.json", credentials);
    store.save_config({{"platforms", {{"anthropic", {{"api_key", "sk-ant-secret"}}}}}});
    EXPECT_EQ(read_text_file(dir / "config.json").find("sk-ant-secret"), std::string::npos);

    ConfigStore reopened(dir / "config.json", make_system_credential_store());
    EXPECT_EQ(reopened.load_config()["platforms"]["anthropic"]["api_key"], "sk-ant-secret");
    EXPECT_EQ(console.text().find("sk-ant-secret"), std::string::npos);
    EXPECT_EQ(console.text().find("WARNING"), std::string::npos) << console.text();
}
