/*
 * Operates the application settings page through its own widgets and methods and checks what it
 * leaves behind: proxy variables, a debug file, the settings file, toasts and restart requests.
 * Tests that start from given settings write them before build(), so the page comes up with them.
 * A restart just raises a counter, and because an import delays it by a second, tests wait longer
 * than that before they conclude that none happened.
 */
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "Base/ConfigKeys.h"
#include "SettingsFixture.h"
#include "UserInterface/Settings/AppSettingsPage.h"
#include "UserInterface/Settings/SettingsProfile.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/SwitchButton.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

struct AppSettingsPageTest : test::SettingsFixture {
    // The environment belongs to the whole process, so a proxy left set would reach the tests that
    // run later.
    ~AppSettingsPageTest() override {
        ::unsetenv("http_proxy");
        ::unsetenv("https_proxy");
    }
    // The restart callback captures this, so the page must not outlive the fixture; the debug file
    // is placed in the temporary directory.
    std::unique_ptr<AppSettingsPage> build() {
        return std::make_unique<AppSettingsPage>(
            AppSettingsPage::Effects{[this] { ++restarts; }, dir / "debug.txt"});
    }
    // Gives "<unset>" for a missing variable, which keeps it apart from one that is set but empty.
    static std::string env(const char* name) {
        const char* value = std::getenv(name);
        return value ? value : "<unset>";
    }
    QStringList toasts(QWidget* window) const {
        QStringList texts;
        for (auto* bar : window->findChildren<InfoBar*>())
            texts << bar->content();
        return texts;
    }

    int restarts = 0;
};

const Json PLATFORMS = {{"mine", {{"name", "Mine"}, {"api_url", "http://127.0.0.1:1/v1"}}}};

} // namespace

TEST_F(AppSettingsPageTest, TheProxyIsSetOnlyWhileSwitchedOnWithAnAddress) {
    write_settings({{"proxy_enable", true}, {"proxy_url", "http://127.0.0.1:3128"}});
    // Sets the variables up front, so that finding them unset later is the work of the click.
    AppSettingsPage::apply_proxy(true, "http://127.0.0.1:3128");
    EXPECT_EQ(env("http_proxy"), "http://127.0.0.1:3128");
    EXPECT_EQ(env("https_proxy"), "http://127.0.0.1:3128");

    auto page = build();
    auto* on = page->findChild<SwitchButton*>("proxy_enable");
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_EQ(env("http_proxy"), "<unset>");
    EXPECT_EQ(env("https_proxy"), "<unset>");

    // Switched on with an empty address: nothing to use, so no proxy.
    page->findChild<QLineEdit*>()->clear();
    QTest::mouseClick(on, Qt::LeftButton);
    // Rules out that the variables are unset merely because the click had no effect.
    EXPECT_TRUE(on->isChecked());
    EXPECT_EQ(env("http_proxy"), "<unset>");
    EXPECT_EQ(env("https_proxy"), "<unset>");
}

TEST_F(AppSettingsPageTest, TheDebugSwitchShowsAndMakesTheDebugFile) {
    // The file itself is the stored state: it exists before the page is built, so the switch
    // starts on.
    std::ofstream(dir / "debug.txt").close();
    auto page = build();
    auto* debug = page->findChild<SwitchButtonCard*>("debug_mode");
    EXPECT_TRUE(debug->is_checked());

    QTest::mouseClick(debug->switch_button(), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(dir / "debug.txt"));
    QTest::mouseClick(debug->switch_button(), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(dir / "debug.txt"));
    EXPECT_EQ(read_text_file(dir / "debug.txt"), "");
}

TEST_F(AppSettingsPageTest, AnExportedProfileHoldsEverySettingButThePlatforms) {
    write_settings({{"platforms", PLATFORMS}, {"lines_limit", 33}, {"theme", "dark"}});
    auto page = build();
    // Takes a directory; the page adds PROFILE_FILE_NAME.
    page->export_profile(qs(dir.path().string()));

    const Json profile = parse_json(read_text_file(dir / PROFILE_FILE_NAME), "profile");
    EXPECT_FALSE(profile.contains("platforms"));
    EXPECT_EQ(profile["lines_limit"], 33);
    EXPECT_EQ(profile["theme"], "dark");
    EXPECT_EQ(profile["proxy_enable"], false) << "the page's defaults are part of it";
}

TEST_F(AppSettingsPageTest, ImportingAProfileOverwritesAllButThePlatformsAndRestarts) {
    write_settings({{"platforms", PLATFORMS}, {"lines_limit", 33}, {"theme", "dark"}});
    // Brings a platforms entry of its own, which must be ignored, and no theme, which must
    // therefore keep its old value.
    test::write_file(dir / "import.json",
                     dump_json({{"lines_limit", 5},
                                {"target_language", "english"},
                                {"platforms", {{"other", {{"name", "Other"}}}}}}));
    auto page = build();
    page->show();

    // Has to be armed before the import, which blocks while its modal box is open; the zero timer
    // then fires inside the box's event loop.
    test::answer_next_message_box(true);
    page->import_profile(qs((dir / "import.json").string()));
    const Json file = stored();
    EXPECT_EQ(file["lines_limit"], 5);
    EXPECT_EQ(file["target_language"], "english");
    EXPECT_EQ(file["theme"], "dark");
    EXPECT_EQ(file["platforms"], PLATFORMS);
    EXPECT_TRUE(toasts(page.get()).contains(tr_ui("配置文件导入成功，应用即将自动重启！")));

    EXPECT_EQ(restarts, 0) << "the restart waits a second, so the toast is seen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return restarts == 1; }, 3000));
}

TEST_F(AppSettingsPageTest, ACancelledImportChangesNothing) {
    write_settings({{"lines_limit", 33}});
    test::write_file(dir / "import.json", dump_json({{"lines_limit", 5}}));
    auto page = build();
    page->show();
    const std::string before = settings_file();

    test::answer_next_message_box(false);
    page->import_profile(qs((dir / "import.json").string()));
    // Longer than the one-second restart delay; an earlier look at the counter would prove
    // nothing.
    QTest::qWait(1200);
    EXPECT_EQ(settings_file(), before);
    EXPECT_EQ(restarts, 0);
}

TEST_F(AppSettingsPageTest, AFileThatIsNoProfileIsRefusedWithAClearMessage) {
    struct Bad {
        const char* name;
        std::string content; // empty: no file at all
        QString message;
    };
    const QString not_profile = tr_ui("这不是一个配置文件，设置未作任何修改");
    const std::vector<Bad> cases = {
        {"a list", "[1, 2]", not_profile},
        {"a number", "42", not_profile},
        {"broken JSON", "{\"lines_limit\": 5", not_profile},
        {"missing file", "", tr_ui("配置文件不存在！")},
    };
    write_settings({{"platforms", PLATFORMS}, {"lines_limit", 33}});
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        const auto file = dir / (std::string(bad.name) + ".json");
        if (!bad.content.empty())
            test::write_file(file, bad.content);
        auto page = build();
        page->show();
        const std::string before = settings_file();

        // No answer is armed here: the file must be refused before any question, and an open box
        // would block this call.
        page->import_profile(qs(file.string()));
        const QStringList shown = toasts(page.get());
        ASSERT_EQ(shown.size(), 1) << "no confirmation is asked for";
        // Compares just the beginning, so details may follow the message.
        EXPECT_TRUE(shown.front().startsWith(bad.message)) << ss(shown.front());
        EXPECT_EQ(settings_file(), before);
    }
    QTest::qWait(1100);
    EXPECT_EQ(restarts, 0);
}
