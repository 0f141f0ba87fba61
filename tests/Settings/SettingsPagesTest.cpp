// Every card of every settings page, from one table: what it shows for a value in the
// settings file, what a user's change stores, and what the page shows when built again.
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <functional>
#include <map>
#include <set>

#include "Base/ConfigKeys.h"
#include "ModuleFolders/TaskConfig/SplitMode.h"
#include "SettingsFixture.h"
#include "TestEngine.h"
#include "UserInterface/Settings/AppSettingsPage.h"
#include "UserInterface/Settings/OutputSettingsPage.h"
#include "UserInterface/Settings/PolishingBasicSettingsPage.h"
#include "UserInterface/Settings/PolishingStylePromptPage.h"
#include "UserInterface/Settings/TaskSettingsPage.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/LineEditCard.h"
#include "UserInterface/Widget/PushButtonCard.h"
#include "UserInterface/Widget/SettingCard.h"
#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/SwitchButton.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

// Drives the settings pages through their own widgets and compares what they show with the
// settings file behind them. One table of rows feeds two tests: a round trip for each row (write
// the file, build the page, read the control, act as a user, read the file, build again) and a
// check that the table's saved keys equal the keys the pages bind. build() makes a page from its
// name, while shown() and change() choose how to read or operate a control by its widget class.
// The remaining tests cover what a row cannot express: defaults, cards that hide, an open project,
// a running task and the width.
struct SettingsPagesTest : test::SettingsFixture {
    std::unique_ptr<SettingsPage> build(const std::string& page) {
        // Callers use the result without a null check, so a new page needs a branch here as well
        // as its name in PAGES.
        if (page == "task_settings_page")
            return std::make_unique<TaskSettingsPage>();
        if (page == "output_settings_page")
            return std::make_unique<OutputSettingsPage>();
        // The debug file is placed in the test's own folder, so the page is not pointed at a file
        // outside it.
        if (page == "app_settings_page")
            return std::make_unique<AppSettingsPage>(
                AppSettingsPage::Effects{{}, dir / "debug.txt"});
        if (page == "PolishingBasicSettingsPage")
            return std::make_unique<PolishingBasicSettingsPage>();
        if (page == "polishing_style_prompt_page")
            return std::make_unique<PolishingStylePromptPage>();
        // ADD_FAILURE instead of FAIL, because FAIL returns without a value and does not compile
        // in a function that returns one.
        ADD_FAILURE() << "no page " << page;
        return nullptr;
    }

    // "$DIR" in a text stands for the test's folder.
    Json with_dir(Json value) const {
        // Works on a copy, so the shared table keeps its "$DIR" marks for later calls. With the
        // folder /tmp/t1, "当前输出文件夹为 $DIR" becomes "当前输出文件夹为 /tmp/t1". Only the first mark in a
        // text is replaced.
        if (value.is_string()) {
            std::string text = value.get<std::string>();
            const auto at = text.find("$DIR");
            // 4 is the length of "$DIR"; a longer or shorter mark needs this number changed too.
            if (at != std::string::npos)
                text.replace(at, 4, dir.path().string());
            return text;
        }
        // Objects are walked member by member, so the stored and saved columns can hold the mark
        // in their values. Keys and arrays are left as they are.
        if (value.is_object())
            for (auto& [key, member] : value.items())
                member = with_dir(member);
        // Numbers, flags and null pass through unchanged, which lets the round trip send each Json
        // column through here without asking for its type.
        return value;
    }
};

// The three tests that loop over pages take their names from here. They must match the names in
// build() and in the page column of the table; a page left out is not checked for coverage,
// defaults or width.
const std::vector<std::string> PAGES = {"task_settings_page", "output_settings_page",
                                        "PolishingBasicSettingsPage", "polishing_style_prompt_page",
                                        "app_settings_page"};

// What a bound control shows, in the form the table writes it.
Json shown(QWidget* control) {
    // qobject_cast gives null for a control of another class, so the chain falls through to the
    // branch that fits. The type returned counts as well: a switch must yield a Json flag and a
    // spin card a number, or the comparison with the table fails.
    if (auto* card = qobject_cast<SwitchButtonCard*>(control))
        return card->is_checked();
    if (auto* button = qobject_cast<SwitchButton*>(control))
        return button->isChecked();
    if (auto* card = qobject_cast<SpinCard*>(control))
        return card->value();
    // This is the entry's visible text, not the value in the file: a stored
    // "translated_text_polish" reads as "译文" here.
    if (auto* card = qobject_cast<ComboBoxCard*>(control))
        return ss(card->get_current_text());
    if (auto* card = qobject_cast<LineEditCard*>(control))
        return ss(card->get_text());
    // A folder card is read by its whole description, so the table's texts include the words
    // before the path.
    if (auto* card = qobject_cast<PushButtonCard*>(control))
        return ss(card->description());
    ADD_FAILURE() << "no reading for " << control->metaObject()->className();
    return nullptr;
}

// Changes a bound control as a user would: clicks a switch, types into a field, picks an
// entry, enters a number, drops a folder.
void change(QWidget* control, const Json& input) {
    if (auto* card = qobject_cast<SwitchButtonCard*>(control)) {
        // A click only toggles. If the switch already had the wanted state, the click would store
        // the opposite, so a row's input must differ from what is shown. A failed ASSERT leaves
        // change() only; the calling test goes on.
        ASSERT_NE(card->is_checked(), input.get<bool>());
        QTest::mouseClick(card->switch_button(), Qt::LeftButton);
    } else if (auto* button = qobject_cast<SwitchButton*>(control)) {
        ASSERT_NE(button->isChecked(), input.get<bool>());
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (auto* card = qobject_cast<SpinCard*>(control)) {
        // QSpinBox signals a change only when the value differs, so the input has to differ from
        // the number shown, as 40 does from 25. It also limits the value to its range.
        card->spin_box()->setValue(input.get<int>());
    } else if (auto* card = qobject_cast<ComboBoxCard*>(control)) {
        // The entry is looked up by its visible text, and a text that is not in the list must stop
        // here: index -1 would clear the selection instead of picking an entry.
        const int index = card->find_text(qs(input.get<std::string>()));
        ASSERT_GE(index, 0) << input;
        card->combo_box()->setCurrentIndex(index);
    } else if (auto* card = qobject_cast<LineEditCard*>(control)) {
        // The old text goes first, since the keys would otherwise be added to it. Blanks are typed
        // as given, which lets rows such as "  _zh " check that "_zh" is stored.
        card->line_edit()->clear();
        QTest::keyClicks(card->line_edit(), qs(input.get<std::string>()));
    } else if (auto* card = qobject_cast<PushButtonCard*>(control)) {
        QMimeData mime;
        const QUrl folder = QUrl::fromLocalFile(qs(input.get<std::string>()));
        mime.setUrls({folder});
        mime.setText(folder.toString());
        // The enter event comes before the drop, as in a real drag. sendEvent delivers each one
        // before it returns, so the mime data on the stack outlives both.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &drop);
    } else {
        FAIL() << "no change for " << control->metaObject()->className();
    }
}

// The Json columns follow the order of the round trip, and "$DIR" may stand in each of them. The
// saved column has a second use: its keys are what the coverage test counts, so a card that writes
// two keys must list both.
struct CardCase {
    std::string page;
    std::string control; // the object name: the card's (first) key
    Json stored;         // written into the settings file before the page is built
    Json shown;          // what the card shows then
    Json input;          // what the user enters
    Json saved;          // the keys in the file after the change
    Json reshown;        // what the page shows when built again
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for the callers' loops.
const std::vector<CardCase>& card_cases() {
    // Several rows store a value the card cannot show as it is: 99999999 seconds appear as
    // 9999999, the text "many" as 10, "300%" as "AUTO" and "side_by_side" as "原文在上". The folder
    // rows switch auto_set_output_path off, because the cards otherwise show the folder beside the
    // input.
    static const std::vector<CardCase> cases = {
        // Task settings.
        {"task_settings_page",
         "lines_limit_switch",
         {{"lines_limit_switch", false}, {"tokens_limit_switch", true}},
         "Token模式",
         "行数模式",
         {{"lines_limit_switch", true}, {"tokens_limit_switch", false}},
         "行数模式"},
        {"task_settings_page",
         "lines_limit",
         {{"lines_limit", 25}},
         25,
         40,
         {{"lines_limit", 40}},
         40},
        {"task_settings_page",
         "tokens_limit",
         {{"tokens_limit", 2048}},
         2048,
         512,
         {{"tokens_limit", 512}},
         512},
        {"task_settings_page",
         "user_thread_counts",
         {{"user_thread_counts", 0}},
         0,
         8,
         {{"user_thread_counts", 8}},
         8},
        {"task_settings_page",
         "request_timeout",
         {{"request_timeout", 99999999}},
         9999999,
         60,
         {{"request_timeout", 60}},
         60},
        {"task_settings_page",
         "round_limit",
         {{"round_limit", "many"}},
         10,
         3,
         {{"round_limit", 3}},
         3},
        // Output settings.
        {"output_settings_page",
         "label_output_path",
         {{"label_output_path", "./out"}, {"auto_set_output_path", false}},
         "当前输出文件夹为 ./out",
         "$DIR",
         {{"label_output_path", "$DIR"}},
         "当前输出文件夹为 $DIR"},
        {"output_settings_page",
         "polishing_output_path",
         {{"auto_set_output_path", false}},
         "当前输出文件夹为 ./polish_output",
         "$DIR",
         {{"polishing_output_path", "$DIR"}},
         "当前输出文件夹为 $DIR"},
        {"output_settings_page",
         "auto_set_output_path",
         {{"auto_set_output_path", true}},
         true,
         false,
         {{"auto_set_output_path", false}},
         false},
        {"output_settings_page",
         "output_filename_suffix",
         {{"output_filename_suffix", "_translated"}},
         "_translated",
         "  _zh ",
         {{"output_filename_suffix", "_zh"}},
         "_zh"},
        {"output_settings_page",
         "bilingual_text_order",
         {{"bilingual_text_order", "side_by_side"}},
         "原文在上",
         "译文在上",
         {{"bilingual_text_order", "translation_first"}},
         "译文在上"},
        {"output_settings_page",
         "keep_original_encoding",
         {{"keep_original_encoding", false}},
         false,
         true,
         {{"keep_original_encoding", true}},
         true},
        {"output_settings_page",
         "response_conversion_toggle",
         {{"response_conversion_toggle", false}},
         false,
         true,
         {{"response_conversion_toggle", true}},
         true},
        {"output_settings_page",
         "opencc_preset",
         {{"opencc_preset", "s2t"}},
         "s2t",
         "tw2sp",
         {{"opencc_preset", "tw2sp"}},
         "tw2sp"},
        // Polishing settings.
        {"PolishingBasicSettingsPage",
         "polishing_mode_selection",
         {{"polishing_mode_selection", "translated_text_polish"}},
         "译文",
         "原文",
         {{"polishing_mode_selection", "source_text_polish"}},
         "原文"},
        {"PolishingBasicSettingsPage",
         "polishing_pre_line_counts",
         {{"polishing_pre_line_counts", 0}},
         0,
         5,
         {{"polishing_pre_line_counts", 5}},
         5},
        {"polishing_style_prompt_page",
         "polishing_style_switch",
         {{"polishing_style_switch", false}},
         false,
         true,
         {{"polishing_style_switch", true}},
         true},
        // Application settings.
        {"app_settings_page",
         "proxy_url",
         {{"proxy_url", ""}},
         "",
         " http://127.0.0.1:3128 ",
         {{"proxy_url", "http://127.0.0.1:3128"}},
         "http://127.0.0.1:3128"},
        {"app_settings_page",
         "proxy_enable",
         {{"proxy_enable", true}},
         true,
         false,
         {{"proxy_enable", false}},
         false},
        {"app_settings_page",
         "font_hinting",
         {{"font_hinting", true}},
         true,
         false,
         {{"font_hinting", false}},
         false},
        {"app_settings_page",
         "auto_check_update",
         {{"auto_check_update", false}},
         false,
         true,
         {{"auto_check_update", true}},
         true},
        {"app_settings_page",
         "scale_factor",
         {{"scale_factor", "300%"}},
         "AUTO",
         "150%",
         {{"scale_factor", "150%"}},
         "150%"},
        {"app_settings_page",
         "interface_language_setting",
         {{"interface_language_setting", "简中"}},
         "简中",
         "日本語",
         {{"interface_language_setting", "日本語"}},
         "日本語"},
        {"app_settings_page",
         "label_input_exclude_rule",
         {{"label_input_exclude_rule", "*.log"}},
         "*.log",
         "*.log, aaa/* ",
         {{"label_input_exclude_rule", "*.log, aaa/*"}},
         "*.log, aaa/*"},
    };
    return cases;
}

} // namespace

TEST_F(SettingsPagesTest, EveryCardShowsItsStoredValueStoresAChangeAndShowsItAgainOnReload) {
    for (const CardCase& row : card_cases()) {
        SCOPED_TRACE(row.page + " / " + row.control);
        // The file must be in place before build(), since the page takes its values from it.
        write_settings(with_dir(row.stored));
        {
            // The block destroys this page before the file is read and the second page is built,
            // so the second page cannot profit from state left in the first one's widgets.
            auto page = build(row.page);
            auto* control = page->findChild<QWidget*>(qs(row.control));
            // A missing control ends the whole test, later rows included, because the next lines
            // would use a null pointer.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(shown(control), with_dir(row.shown));
            change(control, with_dir(row.input));
        }
        const Json file = stored();
        // Kept in a variable because items() refers to the object it is called on; a temporary
        // could be gone before the loop runs.
        const Json saved = with_dir(row.saved);
        // Only the keys a row lists are compared. value() gives null for an absent key, so a
        // change that was never stored shows up as a failed comparison.
        for (const auto& [key, value] : saved.items())
            EXPECT_EQ(file.value(key, Json()), value) << key;

        auto rebuilt = build(row.page);
        EXPECT_EQ(shown(rebuilt->findChild<QWidget*>(qs(row.control))), with_dir(row.reshown));
    }
}

// The table above must not miss a card a page binds.
TEST_F(SettingsPagesTest, TheTableCoversEveryBoundKeyOfEveryPage) {
    for (const auto& name : PAGES) {
        SCOPED_TRACE(name);
        // A set, because a key may occur in more than one row and still counts once.
        std::set<std::string> in_table;
        for (const CardCase& row : card_cases())
            if (row.page == name)
                for (const auto& [key, value] : row.saved.items())
                    in_table.insert(key);
        auto page = build(name);
        // begin() and end() come from two calls, so bound_keys() has to give the same container
        // both times.
        const std::set<std::string> bound(page->bound_keys().begin(), page->bound_keys().end());
        // Equality works in both directions: a bound key without a row fails, and so does a row
        // whose key the page does not bind. For the task settings page both sides hold seven keys,
        // the two mode switches among them.
        EXPECT_EQ(in_table, bound);
    }
}

TEST_F(SettingsPagesTest, BuildingAPageFillsItsDefaultsOnceAndKeepsOtherSettings) {
    for (const auto& name : PAGES) {
        SCOPED_TRACE(name);
        // "theme" stands for a setting that none of these pages binds, and lines_limit for a bound
        // one that already has a value; building must leave both alone.
        write_settings({{"theme", "dark"}, {"lines_limit", 77}});
        auto page = build(name);
        const Json file = stored();
        EXPECT_EQ(file["theme"], "dark");
        for (const auto& key : page->bound_keys()) {
            // at() throws for an unknown key, so each key a page binds needs an entry in
            // config_defaults().
            const Json expected = key == "lines_limit" ? Json(77) : config_defaults().at(key);
            EXPECT_EQ(file.value(key, Json()), expected) << key;
        }
        const std::string before = settings_file();
        // The second page is built before the assignment destroys the first, so the comparison
        // below covers both the second build and the first page's end. The whole text is compared,
        // so a mere reordering of keys would fail too.
        page = build(name);
        EXPECT_EQ(settings_file(), before);
    }
}

TEST_F(SettingsPagesTest, TheSplitModeShowsOnlyTheSizeOfTheChosenMode) {
    write_settings({{"lines_limit_switch", true}, {"tokens_limit_switch", false}});
    auto page = build("task_settings_page");
    auto* mode = page->findChild<ComboBoxCard*>("lines_limit_switch");
    auto* lines = page->findChild<QWidget*>("lines_limit");
    auto* tokens = page->findChild<QWidget*>("tokens_limit");
    // isHidden() instead of isVisible(): the page itself is never shown in this test, so
    // isVisible() would be false for both cards.
    EXPECT_FALSE(lines->isHidden());
    EXPECT_TRUE(tokens->isHidden());

    // The same page must react at once, without being built again, and one choice has to write
    // both switches with opposite values.
    mode->combo_box()->setCurrentIndex(mode->find_text("Token模式"));
    EXPECT_TRUE(lines->isHidden());
    EXPECT_FALSE(tokens->isHidden());
    EXPECT_EQ(stored()["tokens_limit_switch"], true);
    EXPECT_EQ(stored()["lines_limit_switch"], false);
}

// The folder cards show where results really go: beside the input with the automatic output
// folder, and the open project's folders once one is open, which a change here does not move.
TEST_F(SettingsPagesTest, TheOutputFoldersShownAreTheOnesTheProjectWritesTo) {
    const auto input = dir / "game" / "input";
    std::filesystem::create_directories(input);
    write_file_atomically(input / "a.txt", "勇者よ、よくぞ来た！\nこの先は危険だ。\n");
    // A chosen folder is stored although the automatic one is on, so the first checks also show
    // that it is ignored for now.
    write_settings({{"label_input_path", input.string()},
                    {"auto_set_output_path", true},
                    {"label_output_path", (dir / "chosen").string()}});
    // The engine is declared before the page and so is destroyed after it; the page holds a
    // pointer to the engine's session.
    Engine engine(test::fast_engine());
    ProjectSession& session = engine.session();
    OutputSettingsPage page(&session);
    auto* translation = page.findChild<PushButtonCard*>("label_output_path");
    auto* polishing = page.findChild<PushButtonCard*>("polishing_output_path");
    const QString prefix = "当前输出文件夹为 ";
    // No project is open yet, so the folders follow from the stored input path: game/input leads
    // to game/LiraneOutput and game/PolishingOutput.
    EXPECT_EQ(translation->description(), prefix + qs((dir / "game" / "LiraneOutput").string()));
    EXPECT_EQ(polishing->description(), prefix + qs((dir / "game" / "PolishingOutput").string()));

    session.open_input("Txt", input);
    page.show();
    // Taken before the switch is turned, to compare with the session's paths afterwards.
    const auto open = session.paths();
    ASSERT_TRUE(open);
    EXPECT_EQ(translation->description(), prefix + qs(open->translation_output.string()));

    // Switched off, the folder chosen counts for the next project opened, not the open one.
    change(page.findChild<SwitchButtonCard*>("auto_set_output_path"), false);
    EXPECT_EQ(session.paths(), open);
    // The first line still names the open project's folder; the chosen one appears on a second
    // line as the folder after reopening.
    EXPECT_EQ(translation->description(), prefix + qs(open->translation_output.string()) +
                                              "\n重新打开项目后为 " +
                                              qs((dir / "chosen").string()));
}

// The split mode shown is the one a task uses, also for a hand-edited pair of switches.
TEST_F(SettingsPagesTest, TheSplitModeShownIsTheOneATaskUses) {
    struct Case {
        bool lines;
        bool tokens;
        const char* shown;
    };
    // All four pairs are listed. The tokens switch decides: when it is on the mode is by tokens,
    // even with both on, and when it is off the mode is by lines, even with both off.
    const Case cases[] = {{true, false, "行数模式"},
                          {false, true, "Token模式"},
                          {false, false, "行数模式"},
                          {true, true, "Token模式"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + std::to_string(c.tokens));
        const Json settings = {{"lines_limit_switch", c.lines}, {"tokens_limit_switch", c.tokens}};
        write_settings(settings);
        auto page = build("task_settings_page");
        EXPECT_EQ(page->findChild<ComboBoxCard*>("lines_limit_switch")->get_current_text(),
                  c.shown);
        // split_mode() gets the same pair that was written to the file, so the page and the
        // function cannot drift apart unnoticed.
        const bool by_tokens = split_mode(settings) == SplitMode::TOKENS;
        // Wrapped in std::string because comparing two character pointers would compare addresses,
        // not text.
        EXPECT_EQ(by_tokens, std::string(c.shown) == "Token模式");
        EXPECT_EQ(page->findChild<QWidget*>("tokens_limit")->isHidden(), !by_tokens);
        EXPECT_EQ(page->findChild<QWidget*>("lines_limit")->isHidden(), by_tokens);
    }
}

TEST_F(SettingsPagesTest, AChangeDuringATaskIsStoredAndThePageSaysItCountsFromTheNextTask) {
    auto page = build("task_settings_page");
    // A widget counts as visible only when its parents are, so without this call the later
    // visibility check could not succeed.
    page->show();
    const QString note_start =
        tr_ui("任务正在进行：它使用开始时的设置，此处的修改将从下一个任务开始生效");
    // Finds the note by its full text, anew on each call. The cast on the last return gives both
    // returns the same type, which the lambda needs.
    auto note = [&] {
        for (auto* label : page->findChildren<QLabel*>())
            if (label->text() == note_start)
                return label;
        return static_cast<QLabel*>(nullptr);
    };
    ASSERT_NE(note(), nullptr);
    EXPECT_FALSE(note()->isVisible());

    // The status must be set before the change, since the note is expected for a change made while
    // a task runs.
    Base::work_status = Status::TASKING;
    page->findChild<SpinCard*>("round_limit")->spin_box()->setValue(4);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_EQ(stored()["round_limit"], 4);
    // work_status is shared by the whole program, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which let the test reach this line even when they fail.
    Base::work_status = Status::IDLE;
}

// Long descriptions wrap: in a narrow window no card is wider than the page.
TEST_F(SettingsPagesTest, InANarrowWindowEveryCardFitsThePageWidth) {
    for (const auto& name : PAGES) {
        SCOPED_TRACE(name);
        auto page = build(name);
        page->resize(560, 700);
        page->show();
        // Lets pending layout events run, so the sizes measured below belong to the width of 560.
        QCoreApplication::processEvents();
        for (auto* card : page->findChildren<SettingCard*>()) {
            // A hidden card, such as the size of the split mode not chosen, takes no part in the
            // layout, so its geometry says nothing.
            if (card->isHidden())
                continue;
            // A card's own position is relative to its parent; mapTo() turns it into page
            // coordinates, whatever containers lie between.
            const QRect shown(card->mapTo(page.get(), QPoint(0, 0)), card->size());
            // right() is left + width - 1: a card at 20 with a width of 520 ends at 539, within
            // 560.
            EXPECT_LE(shown.right(), page->width()) << ss(card->title());
        }
    }
}
