/*
 * Builds the whole set of application components against temporary settings and checks the
 * progress messages, the hidden main window and the defaults left in the settings file.
 */
#include <QStringList>

#include "AppWindowFixture.h"
#include "Base/ConfigKeys.h"
#include "Base/TextFile.h"
#include "UserInterface/AppWindow/AppComponents.h"

using namespace lirane;
using namespace lirane::ui;

using AppComponentsTest = test::AppWindowFixture;

TEST_F(AppComponentsTest, BuildsInTheFixedOrderAndFillsTheDefaults) {
    QStringList steps;
    AppComponents components =
        build_app_components("Lirane-test", [&](const QString& message) { steps << message; });

    // The list is compared whole, so a reworded, reordered or extra step fails. No event loop runs
    // in between: the messages must arrive before the build returns.
    EXPECT_EQ(steps, (QStringList{"正在加载插件管理器... (10%)", "正在加缓存器... (15%)",
                                  "正在加载文件读写器... (25%)", "正在加载任务执行器... (40%)",
                                  "正在加载简易执行器... (45%)", "正在加载核心组件... (50%)",
                                  "启动完成，正在打开应用... (100%)"}));
    ASSERT_TRUE(components.main_window && components.engine);
    EXPECT_EQ(components.main_window->windowTitle(), "Lirane-test");
    EXPECT_FALSE(components.main_window->isVisible());

    // The window stored its defaults in the settings file while it was built.
    const Json stored = parse_json(read_text_file(dir / "config.json"), "config.json");
    EXPECT_EQ(stored.at(config_key::THEME), "light");
}
