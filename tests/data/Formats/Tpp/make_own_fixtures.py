#!/usr/bin/python3
"""Writes the spreadsheets of this folder whose names start with "own-" or "openpyxl-".
Run it here with Debian's python3 (python3-openpyxl 3.0)."""
import zipfile

import openpyxl

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def openpyxl_made():
    """A Translator++ sheet as a script with openpyxl would write it."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Map001"
    sheet.append(["Original Text", "Initial", "Machine translation", "Better translation",
                  "Best translation"])
    sheet.append(["村の入り口に着いた。", "We reached the village gate."])
    sheet.append(["宿屋はどこですか？\n今夜は泊まりたい。", None])
    sheet.append([None, "a note without a source"])
    sheet.append([0, "zero counts as no source"])
    sheet.append(["=は数式ではない", None])
    sheet["A6"].data_type = "s"  # text that starts with "=", not a formula
    sheet.append(["HP", 120])
    sheet.append(["  空白を保つ  ", "  keep the blanks  "])
    notes = book.create_sheet("Notes")
    notes.append(["not read"])
    book.save("openpyxl-made.xlsx")


def package(path, shared_strings, sheet):
    """A workbook written part by part, the way a spreadsheet program lays it out: a notes
    sheet first and the texts sheet active, shared strings with rich-text runs and phonetic
    guides, inline strings in column B."""
    parts = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
            '</Types>',
        "_rels/.rels":
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">'
            f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>',
        "xl/_rels/workbook.xml.rels":
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">'
            f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
            f'<Relationship Id="rId2" Type="{REL}/worksheet" Target="worksheets/sheet2.xml"/>'
            f'<Relationship Id="rId3" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
            '</Relationships>',
        "xl/workbook.xml":
            f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{MAIN}" xmlns:r="{REL}">'
            '<bookViews><workbookView activeTab="1"/></bookViews><sheets>'
            '<sheet name="Notes" sheetId="1" r:id="rId1"/>'
            '<sheet name="Texts" sheetId="2" r:id="rId2"/></sheets></workbook>',
        "xl/worksheets/sheet1.xml":
            f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><sheetData>'
            '<row r="2"><c r="A2" t="inlineStr"><is><t>not read</t></is></c></row>'
            '</sheetData></worksheet>',
        "xl/worksheets/sheet2.xml": sheet,
    }
    if shared_strings is not None:
        parts["xl/sharedStrings.xml"] = shared_strings
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text.encode("utf-8"))


SHARED_STRINGS = (
    f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{MAIN}" count="5" uniqueCount="5">'
    '<si><t>Original Text</t></si>'
    # 勇者 with its reading ゆうしゃ as a phonetic guide; the guide is not part of the text.
    '<si><r><t>勇者</t></r><r><rPr><b/><color rgb="FFFF0000"/></rPr><t>が</t></r>'
    '<r><t>魔王城</t></r><rPh sb="0" eb="2"><t>ゆうしゃ</t></rPh>'
    '<rPh sb="3" eb="6"><t>まおうじょう</t></rPh><r><t xml:space="preserve">に着いた。 </t></r>'
    '<phoneticPr fontId="1" type="Hiragana"/></si>'
    '<si><t>宝箱を開けた。_x000D_\n中は空だった。</t><rPh sb="0" eb="2"><t>たからばこ</t></rPh>'
    '<phoneticPr fontId="1"/></si>'
    '<si><t>Initial</t></si>'
    '<si><t>=1+1</t></si>'
    '</sst>')

SHEET = (
    f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>3</v></c></row>'
    '<row r="2"><c r="A2" t="s"><v>1</v></c>'
    '<c r="B2" t="inlineStr"><is><r><t>The hero </t></r><r><rPr><b/></rPr><t>reached</t></r>'
    '<r><t xml:space="preserve"> the castle. </t></r></is></c></row>'
    '<row r="4"><c r="A4" t="s"><v>2</v></c></row>'
    '<row r="5"><c r="B5" t="inlineStr"><is><t>no source</t></is></c></row>'
    '<row r="7"><c r="A7" t="s"><v>4</v></c><c r="B7" t="str"><f>1+1</f><v>2</v></c></row>'
    '</sheetData></worksheet>')


if __name__ == "__main__":
    openpyxl_made()
    package("own-furigana-rich-inline.xlsx", SHARED_STRINGS, SHEET)
    package("own-no-shared-strings.xlsx", None, SHEET)
