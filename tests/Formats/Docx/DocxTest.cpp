/*
 * Checks how Word documents are read, merged, translated and written. The merging test works on
 * XML trees in memory, while the others use .docx files, either built from a template or taken
 * from the test data. In a round trip DocxReader turns the main part into items, the test sets
 * translations, and DocxWriter is given the items together with the source document, from which
 * the other parts come out unchanged. The last test expects broken documents to fail on reading
 * with a message that names the cause. Where python-docx is installed, it serves as a second,
 * independent reader of the result.
 */
#include "ModuleFolders/Formats/Docx/DocxAccessor.h"
#include "ModuleFolders/Formats/Docx/DocxReader.h"
#include "ModuleFolders/Formats/Docx/DocxWriter.h"
#include "ModuleFolders/Formats/Epub/ZipUtil.h"

#include "ArchiveFixture.h"
#include "ExternalChecks.h"
#include "FormatRoundTrip.h"

#include <sstream>

using namespace lirane;
using namespace lirane::test;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Docx";
// Declares the prefixes "w" and "r" on the root element. A parser that knows namespaces would
// refuse elements such as w:p or attributes such as r:id without them.
const std::string W = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships\"";

// The body goes in as raw markup with no escaping or checking, so a caller can also make a main
// part that is not well-formed.
std::string document_xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + W +
           "><w:body>" + body + "</w:body></w:document>";
}

// A document made from python-docx's own template with our main part.
void write_docx(const fs::path& path, const std::string& body) {
    // Callers may name a folder that does not exist yet, as the test of bad documents does with
    // one folder for each case.
    fs::create_directories(path.parent_path());
    const ZipReader base(DATA / "python-docx-default.docx");
    replace_in_zip_file(base, path, {{"word/document.xml", document_xml(body)}});
}

// With format_raw, pugixml adds no indentation or line breaks, so the result can be compared with
// markup written on one line.
std::string printed(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Keeps the order in which for_each_text visits the text elements, so comparing the vectors checks
// order as well as content.
std::vector<std::string> texts_of(const pugi::xml_node& root) {
    std::vector<std::string> texts;
    DocxAccessor::for_each_text(
        root, [&](pugi::xml_node text) { texts.emplace_back(text.text().get()); });
    return texts;
}

TEST(DocxRuns, RunsOfOneFormattingAreMergedAndNothingElseMoves) {
    struct Case {
        const char* name;
        std::string paragraph;
        std::string merged;
        std::vector<std::string> items;
    };
    // In the first case "Hel", "lo" and " world" end up in one run. The proofErr marks between
    // them go, and the merged text carries xml:space="preserve" although only the last run had it,
    // since the blank before "world" now depends on it.
    const Case cases[] = {
        {"spell-check marks split one stretch into three runs",
         "<w:p><w:r><w:t>Hel</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
         "<w:r><w:t>lo</w:t></w:r><w:proofErr w:type=\"spellEnd\"/>"
         "<w:r><w:t xml:space=\"preserve\"> world</w:t></w:r></w:p>",
         "<w:p><w:r><w:t xml:space=\"preserve\">Hello world</w:t></w:r></w:p>",
         {"Hello world"}},
        {"a bold word cuts a sentence into three",
         "<w:p><w:r><w:t xml:space=\"preserve\">A </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\"> word</w:t></w:r></w:p>",
         "<w:p><w:r><w:t xml:space=\"preserve\">A </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\"> word</w:t></w:r></w:p>",
         {"A ", "bold", " word"}},
        {"the same properties in another order are the same formatting",
         "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"20\"/></w:rPr><w:t>x</w:t></w:r>"
         "<w:r><w:rPr><w:sz w:val=\"20\"/><w:b/></w:rPr><w:t>y</w:t></w:r></w:p>",
         "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"20\"/></w:rPr><w:t>xy</w:t></w:r></w:p>",
         {"xy"}},
        {"merging stops at a hyperlink, and a tab is neither lost nor moved",
         "<w:p><w:r><w:t>a</w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r><w:t>link</w:t></w:r>"
         "</w:hyperlink><w:r><w:t>b</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>c</w:t></w:r></w:p>",
         "<w:p><w:r><w:t>a</w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r><w:t>link</w:t></w:r>"
         "</w:hyperlink><w:r><w:t>b</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>c</w:t></w:r></w:p>",
         {"a", "link", "b", "c"}},
        {"a text of only a no-break space is no item",
         "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>\xC2\xA0</w:t></w:r></w:p>",
         "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>\xC2\xA0</w:t></w:r></w:p>",
         {}},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        // By default pugixml drops text made only of whitespace. The extra flag keeps it where it
        // is the only child of its element, as in a run that holds a single blank.
        ASSERT_TRUE(document.load_string(("<w:body " + W + ">" + c.paragraph + "</w:body>").c_str(),
                                         pugi::parse_default | pugi::parse_ws_pcdata_single))
            << c.name;
        // Changes the tree in place, so both checks below see the merged runs.
        DocxAccessor::merge_runs(document);
        // The first child is the w:body wrapper and its first child the paragraph, which keeps the
        // namespace declarations out of the comparison.
        EXPECT_EQ(printed(document.first_child().first_child()), c.merged) << c.name;
        EXPECT_EQ(texts_of(document), c.items) << c.name;
    }
}

using DocxDocument = FormatRoundTrip;

TEST_F(DocxDocument, EqualTextsAreTranslatedInTurnAndPythonDocxShowsTheTranslation) {
    // The second paragraph equals the first only once its two runs are merged, "Sa" and "me
    // sentence." giving "Same sentence.". The third holds escaped characters that must survive the
    // trip.
    write_docx(in("letter.docx"), "<w:p><w:r><w:t>Same sentence.</w:t></w:r></w:p>"
                                  "<w:p><w:r><w:t>Sa</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
                                  "<w:r><w:t>me sentence.</w:t></w:r></w:p>"
                                  "<w:p><w:r><w:t>Kept &amp; &lt;escaped&gt;</w:t></w:r></w:p>");
    const auto project = read(DocxReader::PROJECT_TYPE);
    const auto items = items_of(*project);
    // Three paragraphs give three items, although the second has two runs. The assertion stops the
    // test before the indexing below could run past the end.
    ASSERT_EQ(items.size(), 3u);
    items[0]->set_translated_text("Première phrase.");
    items[1]->set_translated_text("Deuxième phrase. ");
    // The third item gets neither a translation nor a new status, and its source text is expected
    // in the output.
    for (const auto& item : {items[0], items[1]}) {
        item->set_translation_status(TranslationStatus::TRANSLATED);
    }
    write(*project);

    const fs::path written = out("letter_translated.docx");
    const ZipReader archive(written);
    const auto content = DocxAccessor::read_content(archive);
    // Two equal sources have different translations here, so a writer that looked translations up
    // by source text alone could not pass.
    EXPECT_EQ(texts_of(content), (std::vector<std::string>{"Première phrase.", "Deuxième phrase. ",
                                                           "Kept & <escaped>"}));
    // Word would drop the blank at the end unless the text element says to keep it.
    std::vector<std::string> spaces;
    // For a missing attribute pugixml returns an empty one whose value is "", so the empty strings
    // below stand for texts without xml:space.
    DocxAccessor::for_each_text(content, [&](pugi::xml_node text) {
        spaces.emplace_back(text.attribute("xml:space").value());
    });
    EXPECT_EQ(spaces, (std::vector<std::string>{"", "preserve", ""}));
    // GTEST_SKIP returns from the test at once, so it comes after the checks that need no Python.
    if (!has_python_docx()) {
        GTEST_SKIP() << "python3-docx is not installed";
    }
    EXPECT_EQ(python_docx_texts(written),
              "Première phrase.\nDeuxième phrase. \nKept & <escaped>\n");
}

TEST_F(DocxDocument, RealDocumentsKeepTheirOtherPartsAndShowTheirTranslations) {
    // mammoth's test documents: a table, footnotes, endnotes and comments.
    struct Case {
        const char* file;
        std::vector<std::string> texts;
        const char* other_part; // copied unchanged, still in the source language
    };
    const Case cases[] = {
        {"mammoth-tables.docx",
         {"Above", "Top left", "Top right", "Bottom left", "Bottom right", "Below"},
         "word/styles.xml"},
        {"mammoth-footnotes.docx", {"Ouch", "."}, "word/footnotes.xml"},
        {"mammoth-endnotes.docx", {"Ouch", "."}, "word/endnotes.xml"},
        {"mammoth-comments.docx", {"Ouch", "."}, "word/comments.xml"},
    };
    for (const auto& c : cases) {
        const fs::path source = DATA / c.file;
        DocxReader reader(ReaderInitParams{InputConfig{DATA}, {}});
        const auto file = reader.on_read_source(source, {});
        std::vector<std::string> texts;
        for (const auto& item : file->items()) {
            texts.push_back(item->source_text());
        }
        EXPECT_EQ(texts, c.texts) << c.file;

        // Written back without translations: every part but the main one is the same, and the
        // main one reads the same.
        const fs::path unchanged = dir / ("unchanged-" + std::string(c.file));
        // The writer is called directly, without a project, so the source document has to be
        // passed by hand.
        DocxWriter(WriterInitParams{}).on_write_translated(unchanged, *file, {}, source);
        const auto before = archive_entries(source);
        const auto after = archive_entries(unchanged);
        // The loop indexes both lists with the size of the first, so unequal sizes must end the
        // test here.
        ASSERT_EQ(before.size(), after.size()) << c.file;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(before[i].first, after[i].first) << c.file;
            // The main part is left out of the comparison by bytes; the item count is compared for
            // it instead.
            if (before[i].first != "word/document.xml") {
                EXPECT_EQ(before[i].second, after[i].second) << c.file << " " << before[i].first;
            }
        }
        EXPECT_EQ(reader.on_read_source(unchanged, {})->item_count(), file->item_count());

        // The same items now get translations and are written a second time. The "unchanged-"
        // prefix of the first output keeps the two files apart in one folder.
        for (const auto& item : file->items()) {
            item->set_translated_text("fr:" + item->source_text());
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        const fs::path translated = dir / c.file;
        DocxWriter(WriterInitParams{}).on_write_translated(translated, *file, {}, source);
        EXPECT_EQ(ZipReader(translated).read(c.other_part), ZipReader(source).read(c.other_part))
            << c.file;
        if (has_python_docx()) {
            const std::string shown = python_docx_texts(translated);
            // Each text is searched for by itself, so "Ouch" has to appear as "fr:Ouch", whatever
            // python-docx prints around it.
            for (const auto& text : c.texts) {
                EXPECT_NE(shown.find("fr:" + text), std::string::npos) << c.file << ": " << shown;
            }
        }
    }
}

TEST_F(DocxDocument, BadDocumentsAreRefusedNamingTheDocumentAndThePart) {
    struct Case {
        const char* name;
        std::string body; // empty: the part is missing
        std::string message;
    };
    // In the second case the byte E9, an "é" in Latin-1, opens a three-byte sequence in UTF-8 that
    // the following "<" cannot continue. In the third, the run is closed while its text element is
    // still open.
    const Case cases[] = {
        {"no main part", "", "has no entry 'word/document.xml'"},
        {"not UTF-8", "<w:p><w:r><w:t>caf\xE9</w:t></w:r></w:p>", "is not valid UTF-8"},
        {"not XML", "<w:p><w:r><w:t>open</w:r></w:p>", "is not well-formed XML"},
    };
    for (const auto& c : cases) {
        // The case name becomes a folder, so each document has its own path although the file name
        // is the same.
        const fs::path document = dir / c.name / "doc.docx";
        if (c.body.empty()) {
            // This is a readable archive that simply lacks the main part, so the error has to come
            // from the search for that entry.
            write_archive(document, {{"[Content_Types].xml", "<Types/>"}});
        } else {
            write_docx(document, c.body);
        }
        try {
            DocxReader(ReaderInitParams{InputConfig{dir.path()}, {}}).on_read_source(document, {});
            // ADD_FAILURE does not return, unlike FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // Looks for the whole path, because "doc.docx" alone would not tell which case's
            // document the message means.
            EXPECT_NE(message.find(document.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

} // namespace
