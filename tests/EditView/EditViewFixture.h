#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "../AppWindow/AppWindowFixture.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::test {

// The window's settings and dispatcher, a clean work status, and helpers for waiting on the
// interface thread.
struct EditViewFixture : AppWindowFixture {
    EditViewFixture() {
        Base::work_status.store(Status::IDLE);
        // The folder chooser remembers its history in Qt's own settings; keep that out of the
        // user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           ui::qs((dir / "qt-settings").string()));
    }
    ~EditViewFixture() override { Base::work_status.store(Status::IDLE); }

    // Runs the event loop until `done` holds; false when it did not within the time.
    static bool wait_until(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
    }

    // The texts of the info bars now open over `window`, "title|content" each.
    static QStringList info_bars(QWidget* window) {
        QStringList texts;
        for (auto* bar : window->findChildren<ui::InfoBar*>())
            texts << bar->title() + "|" + bar->content();
        return texts;
    }

    // Answers the next folder chooser that opens with `folder`, as a user picking it would.
    static void answer_folder_dialog(const std::filesystem::path& folder) {
        QTimer::singleShot(0, [folder] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr) << "no folder chooser is open";
            chooser->setDirectory(ui::qs(folder.parent_path().string()));
            chooser->selectFile(ui::qs(folder.string()));
            static_cast<QDialog*>(chooser)->accept();
        });
    }

    static std::filesystem::path fixture_project() {
        return std::filesystem::path(LIRANE_TEST_DATA_DIR) / "EditView" / "project";
    }
};

} // namespace lirane::test
