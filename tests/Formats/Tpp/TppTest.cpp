/*
 * Copies sample workbooks into an input directory, reads them as a Tpp project and checks both the
 * items and the workbook written back. Written cells are looked at through openpyxl, so a mistake
 * that the reader and writer share does not cancel itself out. One test also reads its own output
 * a second time and compares the rows of the two projects. Failures are covered as well: a
 * workbook that must be refused, and a text too long for its cell.
 */
#include "FormatRoundTrip.h"

#include "SpreadsheetCells.h"

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Tpp";

// Adds two views of a result to the shared round-trip fixture: the cells of a written workbook,
// and the rows of a project in memory.
struct TppTest : test::FormatRoundTrip {
    Json written_cells(const std::string& name) {
        return test::cells_by_openpyxl(out(name), dir / "cells.json");
    }

    // What the sheet holds for each item: its row, source and translation.
    static std::vector<std::tuple<std::int64_t, std::string, std::string>>
    rows_of(const CacheProject& project) {
        std::vector<std::tuple<std::int64_t, std::string, std::string>> rows;
        for (const auto& item : items_of(project)) {
            // The tuple leaves out the status and the other extras, so two projects read at
            // different times can be compared by what their sheets say.
            rows.emplace_back(item->get_extra("row_index").get<std::int64_t>(), item->source_text(),
                              item->translated_text());
        }
        return rows;
    }
};

// The pairs make a JSON object keyed by cell address. A test copies it and adds the cells it
// expects, as with expected["A2"].
const Json HEADER = {{"A1", "Original Text"},
                     {"B1", "Initial"},
                     {"C1", "Machine translation"},
                     {"D1", "Better translation"},
                     {"E1", "Best translation"}};

} // namespace

TEST_F(TppTest, RowsKeepTheirPlacesAndOnlyTranslationsReachColumnB) {
    // The directory has to exist first, as copy_file does not create missing parents.
    fs::create_directories(in(""));
    fs::copy_file(DATA / "own-furigana-rich-inline.xlsx", in("map.xlsx"));
    const auto project = read("Tpp");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 3u);
    // The phonetic guides stay out of the text; the rich-text runs are joined.
    EXPECT_EQ(items[0]->source_text(), "勇者が魔王城に着いた。 ");
    EXPECT_EQ(items[0]->translated_text(), "The hero reached the castle. ");
    EXPECT_EQ(items[0]->translation_status(), TranslationStatus::TRANSLATED);
    EXPECT_EQ(items[1]->source_text(), "宝箱を開けた。\r\n中は空だった。");
    EXPECT_EQ(items[1]->translation_status(), TranslationStatus::UNTRANSLATED);
    // This is the row number in the sheet, not the position among the items: the second item sits
    // in row 4 and is expected back in A4 and B4.
    EXPECT_EQ(items[1]->get_extra("row_index"), 4);
    // "=1+1" holds no language: excluded, so its translation does not go back.
    EXPECT_EQ(items[2]->source_text(), "=1+1");
    EXPECT_EQ(items[2]->translation_status(), TranslationStatus::EXCLUDED);

    // The translation starts with "=" on purpose, to see the blank that must come before it in B4.
    translate(*project,
              {{"宝箱を開けた。\r\n中は空だった。", "=I opened the chest.\nIt was empty."}});
    write(*project);
    // The whole object is compared at the end, so a cell too many fails the test just as a missing
    // one does. B7, beside the excluded row, has to be absent.
    Json expected = HEADER;
    expected["A2"] = "勇者が魔王城に着いた。 ";
    expected["B2"] = "The hero reached the castle. ";
    // A carriage return is stored escaped, as XML would turn a bare one into a line feed;
    // spreadsheet programs read the escape back, openpyxl 3.0 shows it as it stands.
    expected["A4"] = "宝箱を開けた。_x000D_\n中は空だった。";
    expected["B4"] = " =I opened the chest.\nIt was empty.";
    // The source column gets the blank too, so the text does not begin with "=" in either column.
    expected["A7"] = " =1+1";
    // The tool takes the sheet back only under its own name.
    EXPECT_EQ(written_cells("map.xlsx"), expected);
}

TEST_F(TppTest, SheetsOfOtherToolsComeBackUnchangedWithoutTranslations) {
    // The counts keep the comparison further down from passing on two empty projects.
    const struct {
        const char* file;
        std::size_t items;
    } sheets[] = {{"readxl-type-me.xlsx", 5},
                  {"readxl-deaths.xlsx", 15},
                  {"openpyxl-made.xlsx", 5},
                  {"own-furigana-rich-inline.xlsx", 3}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        // Without this the workbook of the turn before would be read as well, and the item count
        // would be wrong.
        fs::remove_all(dir / "in");
        fs::create_directories(in(""));
        fs::copy_file(DATA / sheet.file, in(sheet.file));
        const auto first = read("Tpp");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->count_items(), sheet.items);
        write(*first);
        // The output takes the place of the input under the same name. It has to be removed first,
        // because copy_file without options fails when the target exists.
        fs::remove(in(sheet.file));
        fs::copy_file(out(sheet.file), in(sheet.file));
        const auto second = read("Tpp");
        ASSERT_TRUE(second);
        // As designed: translations that language detection excludes do not go back, and a
        // text that starts with "=" gets a blank so that no program takes it for a formula.
        for (const auto& item : items_of(*first)) {
            // The first project has already been written at this point, so these changes shape
            // what is expected and do not reach the file.
            if (item->translation_status() == TranslationStatus::EXCLUDED) {
                item->set_translated_text("");
            }
            if (item->source_text().starts_with('=')) {
                item->set_source_text(" " + item->source_text());
            }
        }
        EXPECT_EQ(rows_of(*second), rows_of(*first));
    }
}

TEST_F(TppTest, CellsOfOtherToolsReadAsTheirUsersSeeThem) {
    fs::create_directories(in(""));
    fs::copy_file(DATA / "readxl-type-me.xlsx", in("type-me.xlsx"));
    const auto project = read("Tpp");
    ASSERT_TRUE(project);
    // decltype takes the return type of rows_of without calling it. The values are expected as
    // text, the boolean as "TRUE" and the date with its time of day.
    const decltype(rows_of(*project)) expected = {{3, "cabbage", "\"cabbage\""},
                                                  {4, "TRUE", "boolean true"},
                                                  {5, "1.3", "numeric"},
                                                  {6, "2016-09-24 00:00:00", "datetime"},
                                                  {7, "36436153", "another numeric"}};
    EXPECT_EQ(rows_of(*project), expected);
}

TEST_F(TppTest, AWorkbookWithoutItsSharedStringsIsRefusedAndNothingIsWritten) {
    fs::create_directories(in(""));
    fs::copy_file(DATA / "own-no-shared-strings.xlsx", in("map.xlsx"));
    try {
        read("Tpp");
        // Reached when the read returns instead of throwing, which would otherwise let the test
        // pass unnoticed.
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        // The message has to lead to the spot: the full path of the workbook, the sheet's part
        // inside it and the cell.
        EXPECT_NE(std::string(e.what()).find(in("map.xlsx").string() +
                                             ": xl/worksheets/sheet2.xml, cell A1: refers to a "
                                             "shared string, but the workbook has no "
                                             "shared-strings part"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(TppTest, ATextLongerThanACellHoldsIsCutThereAndEverythingElseIsWritten) {
    fs::create_directories(in(""));
    fs::copy_file(DATA / "own-furigana-rich-inline.xlsx", in("map.xlsx"));
    fs::copy_file(DATA / "openpyxl-made.xlsx", in("other.xlsx"));
    const auto project = read("Tpp");
    ASSERT_TRUE(project);
    // The four-byte emoji is the last character that fits.
    const std::string fitting = std::string(32'766, 'x') + "\U0001F600";
    // The fitting part has 32,767 characters, 32,766 letters and the emoji counted as one. It
    // takes 32,770 bytes in UTF-8, so a limit counted in bytes would cut at another place.
    // Everything added here is beyond the limit.
    const std::string long_text = fitting + "と、入りきらない残り";
    for (const auto& item : items_of(*project)) {
        // The match is by row number alone, so a row 4 in other.xlsx gets the long text as well.
        if (item->get_extra("row_index") == 4) {
            item->set_translated_text(long_text);
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
    }
    write(*project);
    const Json cells = written_cells("map.xlsx");
    // The default value turns a missing cell into a failed comparison instead of an exception.
    EXPECT_EQ(cells.value("B4", ""), fitting);
    EXPECT_EQ(cells.value("B2", ""), "The hero reached the castle. ");
    EXPECT_TRUE(fs::exists(out("other.xlsx")));
    EXPECT_NE(console.text().find(out("map.xlsx").string() + "，工作表 Sheet1，第 4 行"),
              std::string::npos)
        << console.text();
    // The project keeps the whole text.
    for (const auto& item : items_of(*project)) {
        if (item->get_extra("row_index") == 4) {
            EXPECT_EQ(item->final_text(), long_text);
        }
    }
}
