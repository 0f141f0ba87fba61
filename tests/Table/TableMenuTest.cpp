/*
 * Runs the row actions of the table's context menu: cells are selected, an entry is triggered by
 * its text, and the effects are read from the bus, the cache, the cells and the toasts.
 * Translating and polishing change no text themselves; they set the work status to TABLE_TASK and
 * send a start event with the selected rows. Copying and clearing edit cells through the model and
 * so come under the cache's status rules. No job is carried out here, so the status stays at
 * TABLE_TASK until a test resets it.
 */
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <memory>

#include "TableFixture.h"

using namespace lirane;
using namespace lirane::ui;
using Column = FileTableModel::Column;

namespace {

// Rows 0 to 3 carry text indexes 31 to 34 and cover the states the actions treat differently:
// untranslated, translated and, twice, polished.
struct TableMenuTest : test::TableFixture {
    TableMenuTest() {
        add_item(31, "いち");
        add_item(32, "に", "二");
        add_item(33, "さん", "三", "三。");
        add_item(34, "よん", "四", "四。");
        file->set_language_stats({{"ja", 4, 0.93}});
        table = open_table();
    }

    // Selects single cells, as ctrl-clicks would; the menu acts on their rows.
    void select_cells(const std::vector<std::pair<int, int>>& cells) {
        QItemSelectionModel* selection = table->table_view()->selectionModel();
        // Select adds to what is already selected, so the previous selection is dropped first.
        selection->clearSelection();
        for (const auto& [row, column] : cells) {
            selection->select(table->table_model()->index(row, column),
                              QItemSelectionModel::Select);
        }
    }

    // Triggers the context-menu entry with that text, as a click on it would.
    void trigger(const QString& text) {
        // The caller owns the menu. It is built anew on each call, because its entries depend on
        // the selection at that moment.
        const std::unique_ptr<QMenu> menu(table->create_context_menu());
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                // A fatal assertion in a helper returns from the helper only; the calling test
                // carries on.
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                // Bus events are queued on the Qt loop, so they are delivered here and recorders
                // hold their payloads once trigger returns.
                deliver();
                return;
            }
        }
        FAIL() << "no menu entry " << text.toStdString();
    }

    std::unique_ptr<BasicTablePage> table;
};

QStringList entries(QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
    }
    return texts;
}

} // namespace

TEST_F(TableMenuTest, OffersTheRowActionsOnlyForASelection) {
    const std::unique_ptr<QMenu> empty(table->create_context_menu());
    EXPECT_EQ(entries(*empty), QStringList{"行数: 4"});
    // The row count is information only, hence a disabled entry.
    EXPECT_FALSE(empty->actions().front()->isEnabled());

    // Three cells in two rows, picked out of order: selected_rows gives 1 and 3, sorted and
    // without the duplicate.
    select_cells({{3, Column::SOURCE}, {1, Column::POLISH}, {3, Column::TRANSLATION}});
    EXPECT_EQ(table->selected_rows(), (std::vector<int>{1, 3}));
    const std::unique_ptr<QMenu> menu(table->create_context_menu());
    EXPECT_EQ(entries(*menu), (QStringList{"翻译文本", "润色文本", "-", "禁止翻译", "清空翻译",
                                           "清空润色", "-", "行数: 4"}));
}

TEST_F(TableMenuTest, TranslateAndPolishSendTheSelectedRowsAsShown) {
    Recorder translate_starts(Event::TABLE_TRANSLATE_START);
    Recorder polish_starts(Event::TABLE_POLISH_START);
    // The cell shows what the user typed even where the cache refused it.
    table->table_model()->edit_cell(3, Column::SOURCE, " ");
    select_cells({{3, Column::SOURCE}, {0, Column::SOURCE}});

    trigger("翻译文本");
    EXPECT_EQ(Base::work_status.load(), Status::TABLE_TASK);
    ASSERT_EQ(translate_starts.payloads.size(), 1u);
    // Rows go out in table order although row 3 was selected first. The blank source is sent as
    // shown, while the cache still holds "よん". The file's language statistics go along unchanged.
    EXPECT_EQ(translate_starts.payloads[0], Json({{"file_path", FILE_PATH},
                                                  {"items_to_translate",
                                                   {{{"text_index", 31}, {"source_text", "いち"}},
                                                    {{"text_index", 34}, {"source_text", " "}}}},
                                                  {"language_stats", {{"ja", 4, 0.93}}}}));
    ASSERT_EQ(toasts->shown.size(), 1u);
    EXPECT_EQ(toasts->shown[0].kind, ToastKind::Info);
    EXPECT_EQ(toasts->shown[0].title, "提示");
    EXPECT_EQ(toasts->shown[0].content, "已提交 2 行文本的翻译任务。");

    // The first action left the status at TABLE_TASK, which would make the menu refuse the second.
    Base::work_status = Status::IDLE;
    trigger("润色文本");
    EXPECT_EQ(Base::work_status.load(), Status::TABLE_TASK);
    ASSERT_EQ(polish_starts.payloads.size(), 1u);
    // Polishing also needs the translation, sent as an empty string for the untranslated row, and
    // carries no language statistics.
    EXPECT_EQ(polish_starts.payloads[0],
              Json({{"file_path", FILE_PATH},
                    {"items_to_polish",
                     {{{"text_index", 31}, {"source_text", "いち"}, {"translation_text", ""}},
                      {{"text_index", 34}, {"source_text", " "}, {"translation_text", "四"}}}}}));
    ASSERT_EQ(toasts->shown.size(), 2u);
    EXPECT_EQ(toasts->shown[1].content, "已提交 2 行文本的润色任务。");
}

TEST_F(TableMenuTest, RowJobsAreRefusedWhileOtherWorkRuns) {
    Recorder translate_starts(Event::TABLE_TRANSLATE_START);
    Recorder polish_starts(Event::TABLE_POLISH_START);
    select_cells({{0, Column::SOURCE}});
    // TABLE_TASK is among the busy states, so a second row job cannot start on top of a running
    // one.
    for (const Status busy : {Status::TASKING, Status::TABLE_TASK, Status::API_TEST}) {
        Base::work_status = busy;
        console.clear();
        trigger("翻译文本");
        trigger("润色文本");
        // A refusal must leave the status as it was, since it belongs to the work already running.
        EXPECT_EQ(Base::work_status.load(), busy);
        EXPECT_NE(console.text().find("❌正在执行其他任务中！"), std::string::npos);
    }
    EXPECT_TRUE(translate_starts.payloads.empty());
    EXPECT_TRUE(polish_starts.payloads.empty());
    EXPECT_TRUE(toasts->shown.empty());
}

TEST_F(TableMenuTest, DoNotTranslateCopiesSourcesIntoTranslations) {
    QSignalSpy edits(table->table_model(), &FileTableModel::cell_edited);
    select_cells({{0, Column::SOURCE}, {1, Column::SOURCE}, {3, Column::SOURCE}});
    trigger("禁止翻译");

    // One edit per selected row, as if the user had typed each text.
    EXPECT_EQ(edits.count(), 3);
    ASSERT_EQ(toasts->shown.size(), 1u);
    EXPECT_EQ(toasts->shown[0].title, "操作完成");
    EXPECT_EQ(toasts->shown[0].content, "已将 3 行的原文复制到译文。");

    // What a reopened table shows comes from the cache.
    table.reset();
    table = open_table();
    for (const int row : {0, 1, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->table_model()->cell_text(row, Column::TRANSLATION),
                  table->table_model()->cell_text(row, Column::SOURCE));
        EXPECT_EQ(file->items()[row]->translated_text(), file->items()[row]->source_text());
        // This holds for row 3 as well, which was polished before: replacing its translation takes
        // it back to TRANSLATED.
        EXPECT_EQ(file->items()[row]->translation_status(), TranslationStatus::TRANSLATED);
    }
    // Row 2 was not selected and keeps both its text and its status.
    EXPECT_EQ(file->get_item(33)->translated_text(), "三");
    EXPECT_EQ(file->get_item(33)->translation_status(), TranslationStatus::POLISHED);
}

TEST_F(TableMenuTest, ClearingEmptiesTheCellsWithTheCacheRules) {
    QSignalSpy edits(table->table_model(), &FileTableModel::cell_edited);
    FileTableModel* model = table->table_model();

    // Any cell of a row will do; the action picks the column, here the translation of row 2.
    select_cells({{2, Column::SOURCE}});
    trigger("清空翻译");
    EXPECT_EQ(model->cell_text(2, Column::TRANSLATION), "");
    EXPECT_EQ(file->get_item(33)->translated_text(), "");
    EXPECT_EQ(file->get_item(33)->polished_text(), "");
    // Clearing a translation also removes the polished text in the cache, so the item cannot stay
    // POLISHED.
    EXPECT_EQ(file->get_item(33)->translation_status(), TranslationStatus::UNTRANSLATED);
    // The polish cell keeps its text until the file is reopened.
    EXPECT_EQ(model->cell_text(2, Column::POLISH), "三。");

    // Only the row whose polish cell shows text is edited.
    select_cells({{3, Column::SOURCE}, {0, Column::SOURCE}});
    trigger("清空润色");
    EXPECT_EQ(model->cell_text(3, Column::POLISH), "");
    EXPECT_EQ(file->get_item(34)->polished_text(), "");
    EXPECT_EQ(file->get_item(34)->translation_status(), TranslationStatus::TRANSLATED);
    // Row 0 had nothing to clear. An edit there would have run the status rules on it for no
    // reason.
    EXPECT_EQ(file->get_item(31)->translation_status(), TranslationStatus::UNTRANSLATED);

    // One edit for the cleared translation and one for row 3's polish; row 0 adds none.
    EXPECT_EQ(edits.count(), 2);
    EXPECT_TRUE(toasts->shown.empty());
}
