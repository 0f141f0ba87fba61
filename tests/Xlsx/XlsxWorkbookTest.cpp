/*
 * Feeds XlsxWorkbook with parts held in memory and checks what it makes of them, so no zip archive
 * is needed. two_sheet_book supplies a complete workbook, workbook_of serves its parts by name,
 * and show turns each cell into a string that can be compared. The first test reads the whole
 * active sheet; the second breaks one part at a time and expects an error that names the place.
 */
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include <gtest/gtest.h>

#include <map>

using namespace lirane;

namespace {

using Parts = std::map<std::string, std::string>;

// The parts are moved into the callback, so the workbook does not depend on the caller's map. A
// name that is not in the map gives nullopt, which is how a missing part is played; "book.xlsx" is
// only the name that error messages start with.
XlsxWorkbook workbook_of(Parts parts) {
    return XlsxWorkbook(
        "book.xlsx",
        [parts = std::move(parts)](const std::string& name) -> std::optional<std::string> {
            const auto found = parts.find(name);
            return found == parts.end() ? std::nullopt : std::optional(found->second);
        });
}

// The target starts with a slash, so it counts from the package root and leads to xl/workbook.xml.
const char* const RELS = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/xl/workbook.xml"/>
</Relationships>)";

// Two sheets, the second active; the relationships are relative to xl/ and the elements
// carry the "x:" prefix some tools give them.
Parts two_sheet_book() {
    // The second sheet's target has to be normalised: "./worksheets/../worksheets/second.xml",
    // taken from xl/, is xl/worksheets/second.xml. activeTab counts from zero, so 1 selects
    // "Texts". A cell's s attribute is an index into cellXfs, whose entry names the number format.
    return {
        {"_rels/.rels", RELS},
        {"xl/_rels/workbook.xml.rels", R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/first.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="./worksheets/../worksheets/second.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:bookViews><x:workbookView activeTab="1"/></x:bookViews>
<x:sheets><x:sheet name="Notes" sheetId="1" r:id="rId1"/><x:sheet name="Texts" sheetId="2" r:id="rId2"/></x:sheets>
</x:workbook>)"},
        {"xl/sharedStrings.xml", R"(<?xml version="1.0"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>Original Text</t></si>
<si><r><t>勇者</t></r><rPh sb="0" eb="2"><t>ゆうしゃ</t></rPh><r><rPr><b/></rPr><t xml:space="preserve"> が来た</t></r><phoneticPr fontId="1"/></si>
<si><r><t>Bold </t></r><r><rPr><i/></rPr><t>and italic</t></r></si>
<si><t>Line one_x000D_
Line two _x005F_x0041_</t></si>
<si><t xml:space="preserve">  </t></si>
</sst>)"},
        {"xl/styles.xml", R"(<?xml version="1.0"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy/mm/dd;@"/></numFmts>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="2"/></cellXfs>
</styleSheet>)"},
        {"xl/worksheets/first.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>first sheet</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/second.xml",
         R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c></x:row>
<x:row r="3"><x:c r="A3" t="s"><x:v>1</x:v></x:c><x:c r="B3" t="inlineStr"><x:is><x:r><x:t>The hero</x:t></x:r><x:r><x:t xml:space="preserve"> came</x:t></x:r></x:is></x:c></x:row>
<x:row r="4"><x:c r="A4" t="s"><x:v>2</x:v></x:c><x:c r="C4"><x:v>0</x:v></x:c></x:row>
<x:row r="5"><x:c t="s"><x:v>3</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c t="str"><x:f>A1</x:f><x:v>Original Text</x:v></x:c></x:row>
<x:row><x:c r="A6" s="1"><x:v>45352.5</x:v></x:c><x:c r="B6" s="2"><x:v>61</x:v></x:c><x:c r="C6" s="3"><x:v>12.50</x:v></x:c><x:c r="D6" t="e"><x:v>#N/A</x:v></x:c></x:row>
<x:row r="7"><x:c r="A7" t="s"><x:v>4</x:v></x:c><x:c r="B7"/><x:c r="AB7" t="b"><x:v>1</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)"},
    };
}

std::string show(const XlsxCell& cell) {
    // Indexed by the numeric value of XlsxCell::Kind, so the words must stay in the enum's order.
    static const char* const kinds[] = {"empty", "text", "number", "boolean", "error", "date"};
    // The blank mark is shown apart from kind and text because the two can differ: the number 0
    // and FALSE count as blank, while a text of two spaces does not.
    return std::string(kinds[static_cast<int>(cell.kind)]) + ":" + cell.text +
           (cell.is_blank() ? " (blank)" : "");
}

} // namespace

TEST(XlsxWorkbook, CellsOfTheActiveSheetAsTheirReaderSeesThem) {
    const auto book = workbook_of(two_sheet_book());
    EXPECT_EQ(book.sheet_names(), (std::vector<std::string>{"Notes", "Texts"}));
    ASSERT_EQ(book.active_sheet_index(), 1u);
    const auto sheet = book.active_sheet();
    EXPECT_EQ(sheet.name, "Texts");

    std::map<std::string, std::string> cells;
    for (const auto& row : sheet.rows) {
        for (const auto& [column, cell] : row.cells) {
            // Only one letter is built, so columns from 26 on get a "+": AB is column 27, 27 % 26
            // is 1, and in row 7 its key is "B+7".
            cells[std::string(1, static_cast<char>('A' + column % 26)) + (column >= 26 ? "+" : "") +
                  std::to_string(row.number)] = show(cell);
        }
    }
    // Dates come from the style: s="1" and s="2" lead to date formats, s="3" to a plain number
    // format, so 12.50 stays a number with its digits as written. In 45352.5 the half is twelve
    // hours. Serial 61 is 1 March 1900 because the 1900 date system counts a 29 February that did
    // not exist as 60. The row without a number follows row 5 and becomes row 6.
    const std::map<std::string, std::string> expected = {
        {"A1", "text:Original Text"},
        // The furigana run is a reading aid, not text; the rich-text runs are joined.
        {"A3", "text:勇者 が来た"},
        {"B3", "text:The hero came"},
        {"A4", "text:Bold and italic"},
        {"C4", "number:0 (blank)"},
        // Cells without a reference follow the one before; "_x000D_" is a carriage return
        // and "_x005F_" protects the escape-like text after it.
        {"A5", "text:Line one\r\nLine two _x0041_"},
        {"B5", "boolean:FALSE (blank)"},
        {"C5", "text:Original Text"},
        {"A6", "date:2024-03-01 12:00:00"},
        {"B6", "date:1900-03-01 00:00:00"},
        {"C6", "number:12.50"},
        {"D6", "error:#N/A"},
        {"A7", "text:  "},
        {"B+7", "boolean:TRUE"},
    };
    // Comparing whole maps also proves that nothing extra is listed, such as the contentless B7.
    EXPECT_EQ(cells, expected);
    // Asking for a column the row has no cell for gives an Empty cell, not an error.
    EXPECT_EQ(sheet.rows[1].cell(7).kind, XlsxCell::Kind::Empty);
    // A sheet that is not active can be read by its index, and here its text is inline instead of
    // shared.
    EXPECT_EQ(book.sheet(0).rows.at(0).cell(0).text, "first sheet");
}

TEST(XlsxWorkbook, AWorkbookThatCannotBeReadIsRefusedNamingThePlace) {
    // Each case changes one part of an otherwise good book. With a single shared string only index
    // 0 exists, so A1 still resolves and A3, which asks for 1, is the cell named. The two "2B"
    // sheets differ only in their closing tags: without them the XML error comes first, with them
    // the reference itself is refused.
    const struct {
        std::string part;
        std::optional<std::string> content; // none: the part is missing
        std::string message;
    } cases[] = {
        {"xl/sharedStrings.xml", std::nullopt,
         "book.xlsx: xl/worksheets/second.xml, cell A1: refers to a shared string, but the "
         "workbook has no shared-strings part"},
        {"xl/sharedStrings.xml", "<sst><si><t>only one</t></si></sst>",
         "book.xlsx: xl/worksheets/second.xml, cell A3: refers to shared string '1', which the "
         "workbook's 1 shared strings do not have"},
        {"xl/worksheets/second.xml", "<worksheet><sheetData><row r=\"2\"><c r=\"2B\"/>",
         "book.xlsx: xl/worksheets/second.xml is not well-formed XML"},
        {"xl/worksheets/second.xml",
         "<worksheet><sheetData><row r=\"2\"><c r=\"2B\"/></row></sheetData></worksheet>",
         "book.xlsx: xl/worksheets/second.xml, row 2: '2B' is not a cell reference"},
        {"xl/worksheets/second.xml", std::nullopt,
         "book.xlsx: the part xl/worksheets/second.xml is missing"},
        {"xl/workbook.xml", std::nullopt,
         "book.xlsx: not an xlsx workbook: it has no workbook part (xl/workbook.xml)"},
    };
    for (const auto& bad : cases) {
        auto parts = two_sheet_book();
        if (bad.content) {
            parts[bad.part] = *bad.content;
        } else {
            parts.erase(bad.part);
        }
        try {
            // Construction and reading share the try block, so a case passes whichever of the two
            // throws.
            workbook_of(parts).active_sheet();
            ADD_FAILURE() << bad.message;
        } catch (const XlsxError& e) {
            // The expected text is searched for within the message, so it may be surrounded by
            // more.
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
}
