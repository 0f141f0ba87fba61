/*
 * Checks the setting cards against a temporary settings file, and the push button card's click and
 * drop. Each row of cases() describes one card by functions: make builds it, shown reads its
 * control, edit changes it. One test runs them all the same way: store a value, build the card so
 * that its init callback shows it, expect no change report, edit, then read the new value back
 * from the settings. These reads and writes go through Base, so the store has to be installed
 * before a card is built.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <functional>
#include <memory>

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/EditableComboBoxCard.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/PushButtonCard.h"
#include "UserInterface/Widget/SliderCard.h"
#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/SwitchButton.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

// The settings file of a test: a temporary one, as a page sees it through Base.
struct ConfigFixture : ::testing::Test {
    ConfigFixture() {
        // The members below are built before this body runs, so dir and secrets are ready.
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    // Runs before dir is destroyed, so Base is not left with a store whose folder is gone.
    ~ConfigFixture() override { Base::set_config_store(nullptr); }

    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
};

// How pages use a card: `init` shows the stored value, the change callback stores the new one.
Json stored(const char* key) {
    return Base::load_config()[key];
}
void store(const char* key, const Json& value) {
    // Loads the whole settings, changes one key and saves, so the other keys keep their values.
    Json config = Base::load_config();
    config[key] = value;
    Base::save_config(config);
}

// One row of the table. key is a C string that the callbacks copy as a pointer, so it must outlive
// the card; so must the changes counter, which they hold by reference.
struct Case {
    const char* name;
    const char* key;
    Json initial;
    // Builds the card wired to `key`; every call of its change callback counts in `changes`.
    std::function<std::unique_ptr<QWidget>(const char* key, int& changes)> make;
    // Reads what the card's control shows.
    std::function<Json(QWidget*)> shown;
    // Changes the control as the user would.
    std::function<void(QWidget*)> edit;
    // What the settings must hold after edit; it has to differ from initial, or the edit would
    // prove nothing.
    Json expected;
};

template <class Card>
Card* as(QWidget* widget) {
    // No check is made, so make, shown and edit of a row must agree on the card type.
    return static_cast<Card*>(widget);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"switch", config_key::PROXY_ENABLE, true,
         [](const char* key, int& changes) {
             return std::make_unique<SwitchButtonCard>(
                 "代理", "", [key](SwitchButtonCard* card) { card->set_checked(stored(key)); },
                 [key, &changes](SwitchButtonCard*, bool checked) {
                     ++changes;
                     store(key, checked);
                 });
         },
         [](QWidget* w) { return Json(as<SwitchButtonCard>(w)->is_checked()); },
         [](QWidget* w) {
             QTest::mouseClick(as<SwitchButtonCard>(w)->switch_button(), Qt::LeftButton);
         },
         false},
        {"spin", config_key::ROUND_LIMIT, 10,
         [](const char* key, int& changes) {
             return std::make_unique<SpinCard>(
                 "轮次", "",
                 [key](SpinCard* card) {
                     // The range is set before the value, because a spin box clamps a value to the
                     // range it has. stepBy(5) then takes 10 to 15.
                     card->set_range(0, 100);
                     card->set_value(stored(key));
                 },
                 [key, &changes](SpinCard*, int value) {
                     ++changes;
                     store(key, value);
                 });
         },
         [](QWidget* w) { return Json(as<SpinCard>(w)->value()); },
         [](QWidget* w) { as<SpinCard>(w)->spin_box()->stepBy(5); }, 15},
        {"combo", config_key::THEME, "dark",
         [](const char* key, int& changes) {
             return std::make_unique<ComboBoxCard>(
                 "主题", "", QStringList{"light", "dark"},
                 [key](ComboBoxCard* card) {
                     // The stored text has to be turned into an index: dark is 1. The edit then
                     // picks index 0, light, which is a real change.
                     card->set_current_index(card->find_text(qs(stored(key))));
                 },
                 [key, &changes](ComboBoxCard*, const QString& text) {
                     ++changes;
                     store(key, ss(text));
                 });
         },
         [](QWidget* w) { return Json(ss(as<ComboBoxCard>(w)->get_current_text())); },
         [](QWidget* w) { as<ComboBoxCard>(w)->set_current_index(0); }, "light"},
        {"line edit", config_key::OUTPUT_FILENAME_SUFFIX, "_translated",
         [](const char* key, int& changes) {
             // Typing appends at the end of the text, so _translated becomes _translated_zh; the
             // callback may run for each character.
             return std::make_unique<LineEditCard>(
                 "后缀", "", [key](LineEditCard* card) { card->set_text(qs(stored(key))); },
                 [key, &changes](LineEditCard*, const QString& text) {
                     ++changes;
                     store(key, ss(text));
                 });
         },
         [](QWidget* w) { return Json(ss(as<LineEditCard>(w)->get_text())); },
         [](QWidget* w) { QTest::keyClicks(as<LineEditCard>(w)->line_edit(), "_zh"); },
         "_translated_zh"},
        {"slider", config_key::PRE_LINE_COUNTS, 3,
         [](const char* key, int& changes) {
             return std::make_unique<SliderCard>(
                 "上文", "",
                 [key](SliderCard* card) {
                     // The edit moves by one page step, which is 10 unless changed, so 3 becomes
                     // 13 and stays inside the range.
                     card->set_range(0, 20);
                     card->set_value(stored(key));
                 },
                 [key, &changes](SliderCard*, int value) {
                     ++changes;
                     store(key, value);
                 });
         },
         [](QWidget* w) { return Json(as<SliderCard>(w)->value()); },
         [](QWidget* w) { as<SliderCard>(w)->slider()->triggerAction(QSlider::SliderPageStepAdd); },
         13},
        {"editable combo", config_key::PROXY_URL, "http://127.0.0.1:7890",
         [](const char* key, int& changes) {
             return std::make_unique<EditableComboBoxCard>(
                 "代理地址", "", QStringList{"http://127.0.0.1:7890", "http://127.0.0.1:1080"},
                 [key](EditableComboBoxCard* card) {
                     card->set_current_index(card->find_text(qs(stored(key))));
                 },
                 [key, &changes](EditableComboBoxCard*, const QString& text) {
                     ++changes;
                     store(key, ss(text));
                 });
         },
         [](QWidget* w) { return Json(ss(as<EditableComboBoxCard>(w)->get_current_text())); },
         [](QWidget* w) { as<EditableComboBoxCard>(w)->set_current_index(1); },
         "http://127.0.0.1:1080"},
    };
    return list;
}

} // namespace

using SettingCardTest = ConfigFixture;

TEST_F(SettingCardTest, InitShowsTheStoredValueWithoutFiringTheChangeAndEditsAreStored) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Has to come before make(), since the card reads the settings while it is being built.
        store(c.key, c.initial);
        int changes = 0;
        const std::unique_ptr<QWidget> card = c.make(c.key, changes);
        EXPECT_EQ(c.shown(card.get()), c.initial);
        EXPECT_EQ(changes, 0) << "setting the control from the settings is not a change";

        c.edit(card.get());
        // More than 0, not exactly 1, because one edit may report several steps, as typing can.
        EXPECT_GT(changes, 0);
        EXPECT_EQ(stored(c.key), c.expected);
    }
}

TEST(PushButtonCard, ClickPassesTheCardAndOnlyFolderDropsReachTheDropCallback) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "game");
    std::ofstream(dir / "notes.txt") << "x";
    const QUrl folder = QUrl::fromLocalFile(qs((dir / "game").string()));
    const QUrl file = QUrl::fromLocalFile(qs((dir / "notes.txt").string()));

    PushButtonCard* clicked = nullptr;
    QStringList drops;
    // The empty third argument leaves the init callback out.
    PushButtonCard card(
        "输出文件夹", "", {}, [&](PushButtonCard* c) { clicked = c; },
        [&](PushButtonCard*, const QString& path) { drops << path; });
    QTest::mouseClick(card.button(), Qt::LeftButton);
    EXPECT_EQ(clicked, &card);

    struct Drag {
        const char* name;
        QList<QUrl> urls;
        QString expected; // empty: refused
    };
    // A file ahead of the folder is skipped and does not spoil the drag; a drag with no existing
    // folder is refused.
    const std::vector<Drag> drags = {
        {"file, then folder: the folder", {file, folder}, folder.toLocalFile()},
        {"only a file", {file}, {}},
        {"missing folder", {QUrl::fromLocalFile(qs((dir / "gone").string()))}, {}},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.name);
        // The card is shared by all the drags, so earlier results are cleared first.
        drops.clear();
        QMimeData mime;
        mime.setUrls(drag.urls);
        // The text holds the first URL, which in the first drag is the file, so a card that read
        // the text instead of the URL list would get the wrong path.
        mime.setText(drag.urls.first().toString());

        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &enter);
        EXPECT_EQ(enter.isAccepted(), !drag.expected.isEmpty());
        // Sent even after a refused drag: the card must check the drop itself, not rely on the
        // drag.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &drop);
        EXPECT_EQ(drops, drag.expected.isEmpty() ? QStringList() : QStringList{drag.expected});
    }
}
