#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "Base/Base.h"
#include "Base/ConfigStore.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/Widget/MessageBox.h"

namespace lirane::test {

// Settings in a temporary file and the bus delivering on the Qt event loop, as in the
// application.
struct AppWindowFixture : ::testing::Test {
    AppWindowFixture() {
        EventBus::instance().set_dispatcher(&dispatcher);
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    ~AppWindowFixture() override {
        QCoreApplication::processEvents();
        Base::set_config_store(nullptr);
        EventBus::instance().set_dispatcher(nullptr);
    }

    void store_settings(const Json& settings) {
        Json config = Base::load_config();
        config.update(settings);
        Base::save_config(config);
    }

    TempDir dir;
    std::shared_ptr<MemoryCredentialStore> secrets = std::make_shared<MemoryCredentialStore>();
    ui::QtDispatcher dispatcher;
};

// Answers the next message box that opens, as a user clicking one of its buttons would.
inline void answer_next_message_box(bool confirm) {
    QTimer::singleShot(0, [confirm] {
        auto* box = qobject_cast<ui::MessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is open";
        (confirm ? box->yes_button() : box->cancel_button())->click();
    });
}

} // namespace lirane::test
