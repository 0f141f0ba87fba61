#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base.h"
#include "ConsoleCapture.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "UserInterface/AppWindow/QtDispatcher.h"
#include "UserInterface/Table/BasicTablePage.h"
#include "UserInterface/Table/FileTableModel.h"
#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::test {

// Keeps the toasts shown, as the window's info bars would show them.
struct RecordingToasts : ToastSink {
    struct Toast {
        ToastKind kind;
        std::string title;
        std::string content;
    };
    void show(ToastKind kind, const std::string& title, const std::string& content) override {
        shown.push_back({kind, title, content});
    }
    std::vector<Toast> shown;
};

// A project with one file of items in the cache manager, the bus delivering on the Qt event
// loop as in the window, toasts and console lines recorded.
struct TableFixture : ::testing::Test {
    static constexpr const char* FILE_PATH = "scripts/intro.txt";

    TableFixture() {
        EventBus::instance().set_dispatcher(&dispatcher);
        Base::set_toast_sink(toasts);
        Base::work_status = Status::IDLE;
        auto project = std::make_shared<CacheProject>();
        project->add_file(file);
        cache.load_from_project(project);
    }
    ~TableFixture() override {
        deliver();
        Base::set_toast_sink(nullptr);
        EventBus::instance().set_dispatcher(nullptr);
        Base::work_status = Status::IDLE;
    }

    CacheItemPtr add_item(std::int64_t text_index, const std::string& source,
                          const std::string& translation = {}, const std::string& polish = {}) {
        auto item = std::make_shared<CacheItem>(text_index, source);
        item->set_translated_text(translation);
        item->set_polished_text(polish);
        item->set_translation_status(!polish.empty()        ? TranslationStatus::POLISHED
                                     : !translation.empty() ? TranslationStatus::TRANSLATED
                                                            : TranslationStatus::UNTRANSLATED);
        file->add_item(item);
        return item;
    }

    // The file's table as the project page opens it.
    std::unique_ptr<ui::BasicTablePage> open_table() {
        return std::make_unique<ui::BasicTablePage>(ui::qs(FILE_PATH), file->items(), cache);
    }

    // Runs the queued deliveries of the bus (and whatever they queue in turn).
    static void deliver() {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Records the payloads of one event.
    struct Recorder : Base {
        Recorder(Event event) {
            subscribe(event, [this](Event, const Json& payload) { payloads.push_back(payload); });
        }
        std::vector<Json> payloads;
    };

    ui::QtDispatcher dispatcher;
    std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
    ConsoleCapture console;
    CacheManager cache;
    CacheFilePtr file = std::make_shared<CacheFile>(FILE_PATH);
};

} // namespace lirane::test
