#include "Base/CredentialStore.h"
#include "Base/FileCredentialStore.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lirane;

// With no session bus at all, keys go to the user-only file and one warning says so.
TEST(SystemCredentialStore, FallsBackToTheUserFileWhenNoSecretServiceAnswers) {
    test::TempDir dir;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    test::ConsoleCapture console;

    const auto store = make_system_credential_store();
    EXPECT_EQ(store->describe(), (dir / "config" / "Lirane" / "credentials.json").string());
    store->set("openai", "api_key", "sk-file");
    EXPECT_EQ(FileCredentialStore(dir / "config" / "Lirane" / "credentials.json")
                  .get("openai", "api_key"),
              "sk-file");

    const auto log = console.text();
    EXPECT_NE(log.find("[WARNING] No Secret Service answered; API keys are kept in "),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("WARNING", log.find("WARNING") + 1), std::string::npos)
        << "one warning only";
}
