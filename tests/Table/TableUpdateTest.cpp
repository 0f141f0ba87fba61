/*
 * Sends TABLE_UPDATE events over the bus and checks how an open table applies them. The table
 * matches each key of updated_items to a row by text index, then writes the text to the cell and
 * to the cache item, which sets the status. These are results and not user input, so cell_edited
 * stays silent. The cache is written by way of the open table, so a result that arrives while the
 * file has none is lost.
 */
#include <QSignalSpy>

#include "TableFixture.h"

using namespace lirane;
using namespace lirane::ui;
using Column = FileTableModel::Column;

namespace {

struct TableUpdateTest : test::TableFixture {
    TableUpdateTest() {
        add_item(21, "一行目");
        add_item(22, "二行目", "第二行");
        add_item(23, "三行目", "第三行", "第三行。");
    }

    // The bus queues its deliveries on the Qt loop. Running them here means that the update has
    // been applied or refused when the call returns, so tests can check at once.
    void send_update(Json payload) {
        Base().emit(Event::TABLE_UPDATE, std::move(payload));
        deliver();
    }
};

} // namespace

TEST_F(TableUpdateTest, ResultsReachTheTableAndTheCacheOnceAndAreNoEdits) {
    const auto table = open_table();
    table->resize(1000, 400);
    table->show();
    deliver();
    FileTableModel* model = table->table_model();
    QSignalSpy edits(model, &FileTableModel::cell_edited);

    // Keys are text indexes as strings, so "21" is row 0 and "23" is row 2. "999" matches no row
    // and is passed over without a warning, as the console check at the end confirms.
    send_update(
        {{"file_path", FILE_PATH},
         {"target_column_index", 2},
         {"updated_items", {{"21", "第一行"}, {"23", "第三行（新）"}, {"999", "不在表中"}}}});
    EXPECT_EQ(model->cell_text(0, Column::TRANSLATION), "第一行");
    EXPECT_EQ(model->cell_text(2, Column::TRANSLATION), "第三行（新）");
    EXPECT_EQ(file->get_item(21)->translated_text(), "第一行");
    EXPECT_EQ(file->get_item(21)->translation_status(), TranslationStatus::TRANSLATED);
    // A new translation of a polished item keeps its polished text.
    EXPECT_EQ(file->get_item(23)->polished_text(), "第三行。");
    // Row 1 was not in the update and keeps its translation.
    EXPECT_EQ(file->get_item(22)->translated_text(), "第二行");

    // The same kind of payload with column 3 fills the polish cell, which lifts the item from
    // TRANSLATED to POLISHED.
    send_update({{"file_path", FILE_PATH},
                 {"target_column_index", 3},
                 {"updated_items", {{"22", "第二行。"}}}});
    EXPECT_EQ(model->cell_text(1, Column::POLISH), "第二行。");
    EXPECT_EQ(file->get_item(22)->polished_text(), "第二行。");
    EXPECT_EQ(file->get_item(22)->translation_status(), TranslationStatus::POLISHED);

    // Counting these as edits would write the texts to the cache a second time.
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(console.text().find("WARNING"), std::string::npos) << console.text();
}

TEST_F(TableUpdateTest, ForeignAndFaultyUpdatesChangeNothing) {
    struct Case {
        const char* name;
        Json payload;
        std::string warning; // empty: ignored without a word
    };
    const Json items = {{"21", "第一行"}};
    // An update with another path or none is not meant for this table and is ignored silently; one
    // with the right path but unusable data is logged. An empty updated_items counts as missing,
    // and the column must be a number: the text "2" is refused although 2 is accepted.
    const std::vector<Case> cases = {
        {"another file",
         {{"file_path", "scripts/other.txt"}, {"target_column_index", 2}, {"updated_items", items}},
         ""},
        {"no file", {{"target_column_index", 2}, {"updated_items", items}}, ""},
        {"no column",
         {{"file_path", FILE_PATH}, {"updated_items", items}},
         "表格更新数据不完整，操作中止。"},
        {"no items",
         {{"file_path", FILE_PATH}, {"target_column_index", 2}},
         "表格更新数据不完整，操作中止。"},
        {"empty items",
         {{"file_path", FILE_PATH}, {"target_column_index", 3}, {"updated_items", Json::object()}},
         "表格更新数据不完整，操作中止。"},
        {"source column",
         {{"file_path", FILE_PATH}, {"target_column_index", 1}, {"updated_items", items}},
         "无效的目标列索引: 1"},
        {"column as text",
         {{"file_path", FILE_PATH}, {"target_column_index", "2"}, {"updated_items", items}},
         "无效的目标列索引: \"2\""},
    };
    // One table serves every case, since none of them may change it; a case that did would also
    // fail the checks of those after it.
    const auto table = open_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        send_update(c.payload);
        EXPECT_EQ(table->table_model()->cell_text(0, Column::TRANSLATION), "");
        EXPECT_EQ(file->get_item(21)->translated_text(), "");
        EXPECT_EQ(file->get_item(21)->translation_status(), TranslationStatus::UNTRANSLATED);
        if (c.warning.empty()) {
            EXPECT_EQ(console.text(), "");
        } else {
            EXPECT_NE(console.text().find(c.warning), std::string::npos) << console.text();
        }
    }

    // A text that is not a string is skipped with a warning; the others apply.
    console.clear();
    // Faults inside updated_items are handled per entry: the null for 21 leaves its row untouched,
    // while 22 is still applied.
    send_update({{"file_path", FILE_PATH},
                 {"target_column_index", 2},
                 {"updated_items", {{"21", nullptr}, {"22", "第二行（新）"}}}});
    EXPECT_EQ(file->get_item(21)->translated_text(), "");
    EXPECT_EQ(file->get_item(22)->translated_text(), "第二行（新）");
    EXPECT_NE(console.text().find("text_index 21"), std::string::npos) << console.text();
}

// Results can arrive long after the job was started, so what counts is the page open on delivery,
// not the one that sent the rows.
TEST_F(TableUpdateTest, OnlyTheTableOpenWhenTheResultArrivesTakesIt) {
    const Json update = {{"file_path", FILE_PATH},
                         {"target_column_index", 2},
                         {"updated_items", {{"21", "第一行"}}}};

    // Its tab was closed and the file not reopened: the result is dropped.
    open_table().reset();
    send_update(update);
    EXPECT_EQ(file->get_item(21)->translated_text(), "");
    EXPECT_EQ(file->get_item(21)->translation_status(), TranslationStatus::UNTRANSLATED);

    // Reopened before the result comes: the new table and the cache get it, once.
    open_table().reset();
    const auto reopened = open_table();
    QSignalSpy edits(reopened->table_model(), &FileTableModel::cell_edited);
    // The closed page must not react as well; the reopened one alone brings the text to its cell
    // and the cache.
    send_update(update);
    EXPECT_EQ(reopened->table_model()->cell_text(0, Column::TRANSLATION), "第一行");
    EXPECT_EQ(file->get_item(21)->translated_text(), "第一行");
    EXPECT_EQ(file->get_item(21)->translation_status(), TranslationStatus::TRANSLATED);
    EXPECT_EQ(edits.count(), 0);
}
