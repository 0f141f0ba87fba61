#pragma once

#include <QLabel>
#include <QStringList>
#include <memory>

#include "Base/TextFile.h"
#include "UserInterface/Platform/PlatformEditDialog.h"
#include "UserInterface/Platform/PlatformPage.h"
#include "UserInterface/Platform/PlatformStore.h"
#include "UserInterface/Widget/CardHeading.h"
#include "UserInterface/Widget/InfoBar.h"
#include "tests/AppWindow/AppWindowFixture.h"

namespace lirane::test {

// Settings in a temporary file, the bus on the Qt loop, and an idle work status.
struct PlatformFixture : AppWindowFixture {
    PlatformFixture() { Base::work_status = Status::IDLE; }
    ~PlatformFixture() override { Base::work_status = Status::IDLE; }

    std::unique_ptr<ui::PlatformPage> make_page() {
        return std::make_unique<ui::PlatformPage>("platform_page", nullptr);
    }
    std::string settings_file() const { return read_text_file(dir / "config.json"); }
};

// "title|content" of every toast shown over `parent`, oldest first.
inline QStringList toasts(const QWidget* parent) {
    QStringList shown;
    for (const ui::InfoBar* bar : parent->findChildren<ui::InfoBar*>())
        shown << bar->title() + "|" + bar->content();
    return shown;
}

inline QStringList toasts_of_kind(const QWidget* parent, ui::InfoBarKind kind) {
    QStringList shown;
    for (const ui::InfoBar* bar : parent->findChildren<ui::InfoBar*>()) {
        if (bar->kind() == kind)
            shown << bar->title() + "|" + bar->content();
    }
    return shown;
}

// The titles of an editor's rows, top to bottom.
inline QStringList row_titles(const ui::PlatformEditDialog& dialog) {
    QStringList titles;
    for (const QWidget* card : dialog.cards())
        titles << card->findChild<ui::CardHeading*>()->title();
    return titles;
}

} // namespace lirane::test
