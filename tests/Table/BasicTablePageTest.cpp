/*
 * Opens a file's table page over a cache filled by the fixture and checks what the cells show, how
 * edits travel to the cache, and how rows are drawn and measured. A text set through the model or
 * typed in the cell editor is shown in the cell and passed on to the cache item, where the cache's
 * rules decide what is stored and which status follows. Cell and cache can therefore differ after
 * an edit, and the tests check both. Items are added before the table is opened. Tests that depend
 * on layout, editors or pixels show the page and call deliver() first, so that queued work has
 * run.
 */
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "TableFixture.h"
#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TabInterface.h"

using namespace lirane;
using namespace lirane::ui;
using Column = FileTableModel::Column;

using BasicTablePageTest = test::TableFixture;

// Filling and laying out the table must not look like user input: the edit count stays at zero and
// the items keep their statuses.
TEST_F(BasicTablePageTest, ShowsOneRowPerItemWithoutEditingAnything) {
    add_item(11, "おはよう", "早上好", "早安");
    add_item(12, "こんにちは");
    // The gap in the text indexes keeps position and index apart: this item is the third row,
    // shown as "3", but carries 15.
    add_item(15, "さようなら", "再见");
    const auto table = open_table();
    FileTableModel* model = table->table_model();
    QSignalSpy edits(model, &FileTableModel::cell_edited);

    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 4);
    const QStringList labels{"行", "原文", "译文", "润文"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), labels[column]);
    }
    // Row numbers count positions; the number cell carries the item's text index.
    EXPECT_EQ(model->index(2, Column::ROW).data().toString(), "3");
    EXPECT_EQ(model->index(2, Column::ROW).data(FileTableModel::TEXT_INDEX_ROLE).toLongLong(), 15);
    EXPECT_EQ(model->index(2, Column::ROW).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    EXPECT_EQ(model->index(0, Column::POLISH).data().toString(), "早安");
    // An item without a translation or polished text gives an empty string in those cells.
    EXPECT_EQ(model->index(1, Column::TRANSLATION).data().toString(), "");
    EXPECT_EQ(model->index(1, Column::POLISH).data().toString(), "");
    EXPECT_FALSE(model->flags(model->index(0, Column::ROW)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, Column::SOURCE)) & Qt::ItemIsEditable);

    QTableView* view = table->table_view();
    EXPECT_FALSE(view->verticalHeader()->isVisible());
    EXPECT_TRUE(view->alternatingRowColors());
    EXPECT_TRUE(view->wordWrap());
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The polish column takes whatever width is left beside the fixed 60, 400 and 400, so its own
    // width is not checked below.
    EXPECT_TRUE(view->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(view->columnWidth(0), 60);
    EXPECT_EQ(view->columnWidth(1), 400);
    EXPECT_EQ(view->columnWidth(2), 400);

    table->resize(1000, 400);
    table->show();
    deliver();
    // Checked after showing, because fitting rows and laying out the view are the steps that could
    // write to the model by accident.
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(file->get_item(12)->translation_status(), TranslationStatus::UNTRANSLATED);
    EXPECT_EQ(file->get_item(11)->translation_status(), TranslationStatus::POLISHED);
}

// Tries a filled and a blank text in each editable column, always starting from a polished item.
// Afterwards it compares the cache item with the cells, since the two follow different rules.
TEST_F(BasicTablePageTest, UserEditsGoThroughTheCacheWithItsStatusRules) {
    struct Case {
        const char* name;
        int column;
        std::string text;
        // Expected afterwards: cache source, translation, polish, status; and the cells.
        std::string source, translation, polish;
        TranslationStatus status;
        QString shown_source, shown_polish;
    };
    // The status follows the edited column. A new source leaves POLISHED alone; a new translation
    // drops it to TRANSLATED although "润文" is kept; a blank translation gives UNTRANSLATED; a
    // blank polish falls back to TRANSLATED.
    const std::vector<Case> cases = {
        {"new source", Column::SOURCE, "新しい原文", "新しい原文", "译文", "润文",
         TranslationStatus::POLISHED, "新しい原文", "润文"},
        // The cache refuses a blank source; the cell keeps what the user typed.
        {"blank source", Column::SOURCE, "  ", "原文", "译文", "润文", TranslationStatus::POLISHED,
         "  ", "润文"},
        {"new translation", Column::TRANSLATION, "新译文", "原文", "新译文", "润文",
         TranslationStatus::TRANSLATED, "原文", "润文"},
        // A blank translation clears the polished text in the cache; the polish cell keeps it.
        {"blank translation", Column::TRANSLATION, " ", "原文", " ", "",
         TranslationStatus::UNTRANSLATED, "原文", "润文"},
        {"new polish", Column::POLISH, "新润文", "原文", "译文", "新润文",
         TranslationStatus::POLISHED, "原文", "新润文"},
        {"blank polish", Column::POLISH, "", "原文", "译文", "", TranslationStatus::TRANSLATED,
         "原文", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // add_item and open_table both work on the fixture's file member, so replacing it gives
        // every case a fresh single-row table, free of the previous case's edits.
        file = std::make_shared<CacheFile>(FILE_PATH);
        cache.project()->add_file(file);
        const auto item = add_item(7, "原文", "译文", "润文");
        const auto table = open_table();
        FileTableModel* model = table->table_model();
        QSignalSpy edits(model, &FileTableModel::cell_edited);

        // What an editor of the view commits.
        EXPECT_TRUE(model->setData(model->index(0, c.column), qs(c.text)));

        EXPECT_EQ(item->source_text(), c.source);
        EXPECT_EQ(item->translated_text(), c.translation);
        EXPECT_EQ(item->polished_text(), c.polish);
        EXPECT_EQ(item->translation_status(), c.status);
        // The edited cell shows the typed text whether or not the cache accepted it.
        EXPECT_EQ(model->cell_text(0, c.column), qs(c.text));
        EXPECT_EQ(model->cell_text(0, Column::SOURCE), c.shown_source);
        EXPECT_EQ(model->cell_text(0, Column::POLISH), c.shown_polish);
        ASSERT_EQ(edits.count(), 1);
        // The second argument of cell_edited is the column.
        EXPECT_EQ(edits[0][1].toInt(), c.column);

        // The same text again is no edit.
        model->setData(model->index(0, c.column), qs(c.text));
        EXPECT_EQ(edits.count(), 1);
    }
}

TEST_F(BasicTablePageTest, EditorCommitsOnEnterOnlyWhenTheTextChanged) {
    const auto item = add_item(1, "Hello", "你好");
    const auto table = open_table();
    table->resize(1000, 400);
    table->show();
    deliver();
    QTableView* view = table->table_view();
    QSignalSpy edits(table->table_model(), &FileTableModel::cell_edited);
    // The view creates its editor as a child of the viewport, so it can be found there. It is
    // looked up on every call, because a committed editor is destroyed and its pointer must not be
    // reused.
    const auto open_editor = [&] {
        view->edit(table->table_model()->index(0, Column::TRANSLATION));
        auto* editor = view->viewport()->findChild<QPlainTextEdit*>();
        EXPECT_NE(editor, nullptr);
        return editor;
    };

    // Opening and leaving the cell is no edit.
    QTest::keyClick(open_editor(), Qt::Key_Return);
    // deliver() also runs deferred deletions. Without it the closed editor could still be a child
    // of the viewport and be found by the next lookup.
    deliver();
    EXPECT_EQ(edits.count(), 0);

    // Shift+Enter breaks the line, Enter commits.
    QPlainTextEdit* editor = open_editor();
    // The typed text lands after the existing "你好", so the editor opens with its cursor at the end
    // and nothing selected.
    QTest::keyClicks(editor, "!");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor, "bye");
    QTest::keyClick(editor, Qt::Key_Return);
    deliver();
    // The whole session counts as one edit, however many keys were pressed.
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(item->translated_text(), "你好!\nbye");
    EXPECT_EQ(item->translation_status(), TranslationStatus::TRANSLATED);
    EXPECT_EQ(view->viewport()->findChild<QPlainTextEdit*>(), nullptr);
}

TEST_F(BasicTablePageTest, FlaggedCellsAreHighlighted) {
    add_item(1, "a", "wrong language", "fine")->set_extra("language_mismatch_translation", true);
    add_item(2, "b", "fine", "wrong language")->set_extra("language_mismatch_polish", true);
    const auto unflagged = add_item(3, "c", "fine", "fine");
    // A flag that is present but false must not highlight the cell; the value counts, not the
    // presence of the key.
    unflagged->set_extra("language_mismatch_translation", false);
    const auto table = open_table();
    const FileTableModel* model = table->table_model();

    const auto background = [&](int row, int column) {
        return model->index(row, column).data(Qt::BackgroundRole);
    };
    // The highlight is translucent, with an alpha of 100, and each flag colours its own column
    // only.
    EXPECT_EQ(background(0, Column::TRANSLATION).value<QColor>(), QColor(144, 238, 144, 100));
    EXPECT_FALSE(background(0, Column::POLISH).isValid());
    EXPECT_FALSE(background(1, Column::TRANSLATION).isValid());
    EXPECT_EQ(background(1, Column::POLISH).value<QColor>(), QColor(144, 238, 144, 100));
    EXPECT_FALSE(background(2, Column::TRANSLATION).isValid());
    EXPECT_FALSE(background(0, Column::SOURCE).isValid());

    // The theme's item styles leave the highlight visible.
    theme_manager().set_theme(Theme::LIGHT);
    table->resize(1000, 300);
    table->show();
    deliver();
    QTableView* view = table->table_view();
    const QImage shot = view->viewport()->grab().toImage();
    const auto colour_at = [&](int row, int column) {
        const QRect cell = view->visualRect(model->index(row, column));
        // Samples three pixels inside the right edge at mid-height, to keep away from the text,
        // which starts at the left, and from the grid line.
        return shot.pixelColor(cell.right() - 3, cell.center().y());
    };
    // Over a white background the highlight comes out at about 211 red and 248 green, a gap of 37,
    // which is well above the 20 asked for here. An unhighlighted cell must stay under 5.
    EXPECT_GT(colour_at(0, Column::TRANSLATION).green(),
              colour_at(0, Column::TRANSLATION).red() + 20);
    EXPECT_GT(colour_at(1, Column::POLISH).green(), colour_at(1, Column::POLISH).red() + 20);
    EXPECT_LT(colour_at(2, Column::TRANSLATION).green(),
              colour_at(2, Column::TRANSLATION).red() + 5);
    // The style sheet belongs to the whole application, so it is cleared to keep the theme out of
    // later tests.
    qApp->setStyleSheet({});
}

// Measuring 100000 wrapped rows on opening would be slow, so heights are fitted as rows come into
// view. The test checks the top, the end and a scroll upwards, where late measuring could shift
// the visible rows.
TEST_F(BasicTablePageTest, LongFilesMeasureOnlyTheRowsInView) {
    std::string paragraph;
    for (int word = 0; word < 120; ++word) {
        paragraph += "word ";
    }
    for (int i = 1; i <= 100000; ++i) {
        // Row positions are i - 1, so even rows are short and odd rows hold the 600-character
        // paragraph: row 0 is short, row 1 long, row 99999 long.
        add_item(i, i % 2 ? std::string("short line") : paragraph);
    }
    const auto table = open_table();
    table->resize(1000, 600);
    table->show();
    deliver();
    auto* view = table->table_view();

    EXPECT_TRUE(view->is_row_fitted(0));
    EXPECT_FALSE(view->is_row_fitted(50000));
    EXPECT_FALSE(view->is_row_fitted(99999));
    // A wrapped paragraph takes several lines, a short text one.
    EXPECT_GT(view->rowHeight(1), 2 * view->rowHeight(0));

    // The end of the file shows its last row whole, measured.
    view->scrollToBottom();
    deliver();
    EXPECT_TRUE(view->is_row_fitted(99999));
    EXPECT_GT(view->rowHeight(99999), 2 * view->rowHeight(99998));
    // Fitting the last row makes it taller after the scroll; the view has to follow, or the row's
    // lower part would end up below the viewport.
    EXPECT_LE(view->rowViewportPosition(99999) + view->rowHeight(99999),
              view->viewport()->height());
    // Jumping to the end must not measure the rows passed over on the way.
    EXPECT_FALSE(view->is_row_fitted(50000));

    // Scrolling up from the middle measures the rows coming in above without pushing down
    // what was shown.
    view->scrollTo(table->table_model()->index(50000, 1), QAbstractItemView::PositionAtTop);
    deliver();
    ASSERT_EQ(view->rowAt(0), 50000);
    // The row above must still be unmeasured, or the scroll below would not exercise the growth of
    // a row coming in from above.
    ASSERT_FALSE(view->is_row_fitted(49999));
    // The scroll bar counts pixels, so 20 less brings in the lowest 20 pixels of row 49999. That
    // row then grows to paragraph height, and the offset has to grow with it to leave row 50000
    // exactly 20 pixels down.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - 20);
    deliver();
    EXPECT_TRUE(view->is_row_fitted(49999));
    EXPECT_GT(view->rowHeight(49999), 2 * view->rowHeight(50000));
    EXPECT_EQ(view->rowViewportPosition(50000), 20);
}

TEST_F(BasicTablePageTest, TabPageIsNamedAfterItsFile) {
    add_item(1, "a");
    TabInterface tab("intro.txt", FILE_PATH, file->items(), cache);
    // The object name is the full path, while the short name serves as the tab's label.
    EXPECT_EQ(tab.objectName(), FILE_PATH);
    EXPECT_EQ(tab.tab_name(), "intro.txt");
    ASSERT_NE(tab.table_page(), nullptr);
    EXPECT_EQ(tab.table_page()->file_path(), FILE_PATH);
    EXPECT_EQ(tab.table_page()->table_model()->rowCount(), 1);
}
