#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "Base/Base.h"
#include "Base/ConfigStore.h"
#include "Base/TextFile.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"
#include "UserInterface/Widget/MessageBox.h"

namespace lirane::test {

// Settings in a temporary file, as the pages see them through Base.
struct SettingsFixture : ::testing::Test {
    SettingsFixture() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    ~SettingsFixture() override {
        QCoreApplication::processEvents();
        Base::set_config_store(nullptr);
    }

    // Replaces the settings file by `settings`.
    void write_settings(const Json& settings) {
        AtomicFileWriter writer(dir / "config.json");
        writer.write(dump_json(settings));
        writer.commit();
    }
    std::string settings_file() const { return read_text_file(dir / "config.json"); }
    Json stored() const { return parse_json(settings_file(), "config.json"); }

    TempDir dir;
    std::shared_ptr<MemoryCredentialStore> secrets = std::make_shared<MemoryCredentialStore>();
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
