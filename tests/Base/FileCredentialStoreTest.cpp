#include "Base/FileCredentialStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace lirane;
namespace fs = std::filesystem;

TEST(FileCredentialStore, RoundTripInAFileOnlyTheUserCanRead) {
    test::TempDir dir;
    const auto file = dir / "config" / "Lirane" / "credentials.json";
    FileCredentialStore store(file);

    EXPECT_EQ(store.get("openai", "api_key"), std::nullopt);
    store.set("openai", "api_key", "sk-1");
    store.set("amazonbedrock", "secret_key", "aws");
    store.set("openai", "api_key", "sk-2");
    EXPECT_EQ(store.get("openai", "api_key"), "sk-2");

    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    FileCredentialStore reopened(file);
    EXPECT_EQ(reopened.get("amazonbedrock", "secret_key"), "aws");
    reopened.remove("amazonbedrock", "secret_key");
    reopened.remove("nothing", "here");
    EXPECT_EQ(store.get("amazonbedrock", "secret_key"), std::nullopt);
}

TEST(FileCredentialStore, DefaultPathIsInTheUsersConfigurationFolder) {
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", "/home/someone/.cfg", 1);
    EXPECT_EQ(FileCredentialStore::default_path(), "/home/someone/.cfg/Lirane/credentials.json");
    if (previous) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(FileCredentialStore, DamagedFileIsAnErrorNotAnEmptyStore) {
    test::TempDir dir;
    std::ofstream(dir / "credentials.json") << "{ damaged";
    FileCredentialStore store(dir / "credentials.json");
    EXPECT_THROW(store.get("openai", "api_key"), CredentialStoreError);
    EXPECT_THROW(store.set("openai", "api_key", "x"), CredentialStoreError);
}
