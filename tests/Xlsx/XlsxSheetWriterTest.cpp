/*
 * Writes sheets with XlsxSheetWriter and checks the cells as openpyxl reads them, then that the
 * target file changes only through save(). Cells are addressed by row and column from zero, and
 * are kept as text whatever they look like.
 */
#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include "Base/Json.h"
#include "Base/TextFile.h"

#include "SpreadsheetCells.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(XlsxSheetWriter, OpenpyxlReadsTheCellsAsWritten) {
    test::TempDir dir;
    const auto path = dir / "sheet.xlsx";
    XlsxSheetWriter sheet(path);
    sheet.write_text(0, 0, "replaced by the later text");
    sheet.write_text(0, 0, "Original Text");
    sheet.write_text(1, 0, "=SUM(A1:A2)"); // text, never a formula
    sheet.write_text(1, 1, "  勇者が来た\n二行目\t ");
    // XML 1.0 cannot hold the control characters 0x07 and 0x1F, so they are dropped; 0xFF is not
    // valid UTF-8 and comes back as U+FFFD, the bytes EF BF BD.
    sheet.write_text(4, 2, "bell\x07 and \x1F gone, \xFF bad byte");
    // Row 3 is written after row 4, so cells need not come in order; as text, "12.50" keeps its
    // last zero.
    sheet.write_text(3, 0, "12.50");
    sheet.save();
    const Json expected = {{"A1", "Original Text"},
                           {"A2", "=SUM(A1:A2)"},
                           {"B2", "  勇者が来た\n二行目\t "},
                           {"A4", "12.50"},
                           {"C5", "bell and  gone, \xEF\xBF\xBD bad byte"}};
    const Json cells = test::cells_by_openpyxl(path, dir / "cells.json");
    EXPECT_EQ(cells, expected);
}

TEST(XlsxSheetWriter, NothingAppearsUntilSavedAndAFailedWriteLeavesTheOldFile) {
    test::TempDir dir;
    const auto path = dir / "sheet.xlsx";
    write_file_atomically(path, "the old file");
    {
        XlsxSheetWriter sheet(path);
        sheet.write_text(0, 0, "new");
        try {
            // Rows run from 0 to 1'048'575, so this is the first one outside; the message counts
            // from 1 and says row 1048577, column 2.
            sheet.write_text(1'048'576, 1, "below the last row");
            ADD_FAILURE() << "a cell outside the sheet was taken";
        } catch (const XlsxError& e) {
            EXPECT_NE(std::string(e.what()).find("sheet.xlsx: row 1048577, column 2 is outside "
                                                 "a sheet"),
                      std::string::npos)
                << e.what();
        }
    } // abandoned without saving
    EXPECT_EQ(read_text_file(path), "the old file");
    // One directory entry means that the abandoned writer left no temporary file beside the old
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}
