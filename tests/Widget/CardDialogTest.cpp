/*
 * Drives two dialogs as a user would, by filling in their fields and clicking their buttons, and
 * then checks what reached the caller. The list editor opened by an EditableComboBoxCard must
 * write its rows back to the card on confirmation, without disturbing the chosen value. The
 * LineEditMessageBox must stay open on blank text and pass other text to its callback.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "UserInterface/Widget/EditableComboBoxCard.h"
#include "UserInterface/Widget/ItemListDialog.h"
#include "UserInterface/Widget/LineEditMessageBox.h"

using namespace lirane::ui;

namespace {

// A model list card as the platform page uses it, counting the text-change callbacks.
struct ItemEditorTest : ::testing::Test {
    EditableComboBoxCard card{"模型", "", QStringList{"gpt-4o", "claude-3-5-haiku"},
                              [](EditableComboBoxCard* c) { c->set_current_index(0); },
                              [this](EditableComboBoxCard*, const QString&) { ++text_changes; }};
    int text_changes = 0;
    // Declared after card because it connects to it; it records signals from before the test body
    // starts.
    QSignalSpy items_changed{&card, &EditableComboBoxCard::items_changed};

    // Opens the editor, gives its rows these texts (adding rows as needed) and confirms.
    void edit_and_confirm(const QStringList& rows) {
        // edit_items() returns while the dialog is still open, which lets the test fill it in.
        ItemListDialog* dialog = card.edit_items();
        while (dialog->row_editors().size() < rows.size())
            dialog->add_row();
        // Fetched after the rows were added, so the new editors are in the list.
        const QList<QLineEdit*> editors = dialog->row_editors();
        // Editors beyond the given texts are blanked, which removes those items on confirmation.
        for (int i = 0; i < editors.size(); ++i)
            editors[i]->setText(i < rows.size() ? rows[i] : QString());
        dialog->yes_button()->click();
    }
};

} // namespace

TEST_F(ItemEditorTest, ConfirmedRowsBecomeTheItemsTrimmedWithoutBlanks) {
    // Two rows exist and two are added. "  gpt-4o " is trimmed, and the empty row and the one with
    // spaces are dropped, which leaves two items.
    edit_and_confirm({"  gpt-4o ", "", "deepseek-chat", "   "});
    EXPECT_EQ(card.items(), (QStringList{"gpt-4o", "deepseek-chat"}));
    // ASSERT, because at(0) below needs a recorded signal.
    ASSERT_EQ(items_changed.count(), 1);
    EXPECT_EQ(items_changed.at(0).at(0).toStringList(), card.items());
    EXPECT_EQ(card.get_current_text(), "gpt-4o") << "editing the list keeps the chosen value";
    EXPECT_EQ(text_changes, 0);
}

TEST_F(ItemEditorTest, ConfirmingWithEveryRowEmptyKeepsTheOldItems) {
    // A list without usable rows is treated as no change, so the card can't end up empty and no
    // signal is sent.
    edit_and_confirm({"", " "});
    EXPECT_EQ(card.items(), (QStringList{"gpt-4o", "claude-3-5-haiku"}));
    EXPECT_EQ(items_changed.count(), 0);
}

TEST_F(ItemEditorTest, DeletedRowsAreLeftOut) {
    ItemListDialog* dialog = card.edit_items();
    ASSERT_EQ(dialog->row_editors().size(), 2);
    // The editor's parent is the row widget. The loop clicks each button found in it, so another
    // button added to a row would be clicked as well.
    QWidget* first_row = dialog->row_editors().first()->parentWidget();
    for (QAbstractButton* button : first_row->findChildren<QAbstractButton*>())
        button->click();
    // The deletion shows in the dialog's items before anything is confirmed.
    EXPECT_EQ(dialog->items(), QStringList{"claude-3-5-haiku"});
    dialog->yes_button()->click();
    EXPECT_EQ(card.items(), QStringList{"claude-3-5-haiku"});
}

TEST_F(ItemEditorTest, FetchActionAsksThePage) {
    QSignalSpy fetch(&card, &EditableComboBoxCard::fetch_models_requested);
    const QList<QAction*> actions = card.tool_button()->menu()->actions();
    // Guards the index below: the fetch action is the second one in the menu.
    ASSERT_EQ(actions.size(), 2);
    actions[1]->trigger();
    EXPECT_EQ(fetch.count(), 1);
}

TEST(LineEditMessageBox, RefusesBlankTextAndHandsOverTheTextAsTyped) {
    struct Case {
        const char* name;
        QString typed;
        bool closes;
    };
    // Text is judged blank by its trimmed form but handed over untrimmed, so the last case arrives
    // with its outer spaces.
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"spaces only", "   ", false},
        {"a name with spaces around it", "  新名称 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList received;
        LineEditMessageBox box(
            nullptr, "重命名", [&](LineEditMessageBox*, const QString& text) { received << text; },
            "旧名称");
        EXPECT_EQ(box.line_edit()->text(), "旧名称");
        // Opened with show() and not exec(), so the click below can run without a nested event
        // loop.
        box.show();
        box.line_edit()->setText(c.typed);
        box.yes_button()->click();
        EXPECT_EQ(box.isVisible(), !c.closes);
        // A new QDialog already has the result Rejected, so a refused click simply leaves it as it
        // was.
        EXPECT_EQ(box.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(received, c.closes ? QStringList{c.typed} : QStringList{});
        // A child of a hidden window is not visible either, so this holds for the accepted case
        // once the box has closed.
        EXPECT_EQ(box.error_label()->isVisible(), !c.closes) << "a refusal says why";
    }
}
