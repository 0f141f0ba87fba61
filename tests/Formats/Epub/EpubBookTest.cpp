/*
 * Sends books through the EPUB reader, sets translations on the items that come back, and compares
 * the archives the writer makes with the entries expected. Small books are assembled in memory;
 * real ones come from the test data folder. Entries are often picked by position, so their order
 * is part of what is checked: the writer puts "mimetype" in front and keeps the rest in place.
 * Where epubcheck is installed, written books are also held against their sources, and only errors
 * the source does not have count as failures.
 */
#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockPlace.h"
#include "ModuleFolders/Formats/Epub/EpubReader.h"
#include "ModuleFolders/Formats/Epub/EpubWriter.h"

#include "ArchiveFixture.h"
#include "ExternalChecks.h"
#include "FormatRoundTrip.h"

#include <fstream>
#include <functional>
#include <future>
#include <map>

using namespace lirane;
using namespace lirane::test;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Epub";

// Names OPS/book.opf as the package document, so a book made with it has to put its package there.
const std::string CONTAINER =
    "<?xml version=\"1.0\"?><container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
    "<rootfile full-path=\"OPS/book.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The href values in the items are relative to the package document's folder: "c1.xhtml" in
// OPS/book.opf means the entry "OPS/c1.xhtml".
std::string package(const std::string& items) {
    return "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
           "version=\"3.0\"><manifest>" +
           items + "</manifest></package>";
}

std::string xhtml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>" +
           body + "</body></html>";
}

const std::string NAV = "<nav><ol><li><a href=\"c1.xhtml\">Title</a></li></ol></nav>";

// A small book whose "mimetype" is last and compressed, as some tools write it.
Entries small_book() {
    // Tests pick entries by index: 1 is the package and 2 the chapter here, while in a written
    // copy the chapter is 3, because "mimetype" moves from the end to the front.
    return {{"META-INF/container.xml", CONTAINER},
            {"OPS/book.opf",
             package("<item id=\"c1\" href=\"c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
                     "<item id=\"css\" href=\"s.css\" media-type=\"text/css\"/>"
                     "<item id=\"toc\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
                     "properties=\"scripted nav\"/>")},
            {"OPS/c1.xhtml", xhtml("<h1>Title</h1><p id=\"a\">Hello <em>you</em>.</p>"
                                   "<p>Untouched</p>")},
            {"OPS/s.css", "p { margin: 0 }"},
            {"OPS/nav.xhtml", xhtml(NAV)},
            {"mimetype", "application/epub+zip"}};
}

// The first local header of an archive: its name, and whether it is stored without an extra
// field, as the EPUB container requires of "mimetype".
struct FirstEntry {
    std::string name;
    bool stored_plain = false;
};

// Reads the 30 fixed bytes of a ZIP local header, then as many bytes of name as the header gives.
// A file that cannot be opened leaves the header all zero, which yields an empty name and false
// rather than an error.
FirstEntry first_entry_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(30, '\0');
    in.read(header.data(), 30);
    // ZIP numbers are little-endian: the bytes 08 00 give 8 | 0 << 8 = 8, the length of
    // "mimetype". The cast to unsigned char keeps bytes from 0x80 up from turning negative where
    // char is signed.
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(header[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(header[at + 1])) << 8;
    };
    std::string name(u16(26), '\0');
    in.read(name.data(), static_cast<std::streamsize>(name.size()));
    // Offset 8 holds the compression method, where 0 means stored, and offset 28 the length of the
    // extra field.
    return {name, header.starts_with("PK\x03\x04") && u16(8) == 0 && u16(28) == 0};
}

std::vector<std::string> names_of(const Entries& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.first);
    }
    return names;
}

using EpubBook = FormatRoundTrip;

TEST_F(EpubBook, ATranslatedBookHasMimetypeFirstAndOnlyTranslatedBlocksChanged) {
    write_archive(in("book.epub"), small_book());
    // Written from the project as a continued task loads it from its cache file.
    const auto project = CacheProject::from_dict(read(ProjectType::EPUB)->to_dict());
    ASSERT_EQ(project->files().size(), 1u);
    const auto items = items_of(*project);
    // Three blocks of the chapter and the one link of the navigation document.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1]->source_text(), "Hello you.");
    // The block's markup is found again in the source book, not kept with the item.
    EXPECT_FALSE(items[1]->extra().contains("original_html"));
    EXPECT_EQ(items[1]->get_extra("tag_type"), "p");
    EXPECT_EQ(items[1]->get_extra("item_id"), "c1");

    // "Title" is the source text of both the heading and the navigation link, so this one pair
    // translates two items. "Untouched" has no pair and must come back as it was.
    translate(*project, {{"Title", "Titre"}, {"Hello you.", "Bonjour toi."}});
    write(*project);

    const fs::path written = out("book_translated.epub");
    const auto first = first_entry_of(written);
    EXPECT_EQ(first.name, "mimetype");
    EXPECT_TRUE(first.stored_plain);
    const auto entries = archive_entries(written);
    EXPECT_EQ(names_of(entries),
              (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OPS/book.opf",
                                        "OPS/c1.xhtml", "OPS/s.css", "OPS/nav.xhtml"}));
    // The translation replaces all the content of the paragraph, the em included, while the tag
    // keeps its id.
    EXPECT_EQ(entries[3].second, xhtml("<h1>Titre</h1><p id=\"a\">Bonjour toi.</p>"
                                       "<p>Untouched</p>"));
    EXPECT_EQ(entries[4].second, "p { margin: 0 }");

    const auto bilingual = archive_entries(out("bilingual_epub/book_bilingual.epub"));
    // The source block follows its translation and is dimmed by a style. The search text ends
    // inside that style, so this check fixes the order and the spacing but not the whole style.
    EXPECT_NE(bilingual[3].second.find("<p id=\"a\">Bonjour toi.</p>\n  <p style=\"opacity:0.8;"),
              std::string::npos)
        << bilingual[3].second;
    // The table of contents keeps one link per entry, or reading systems could not build it.
    const std::string translated_nav =
        "<nav><ol><li><a href=\"c1.xhtml\">Titre</a></li></ol></nav>";
    EXPECT_EQ(entries[5].second, xhtml(translated_nav));
    EXPECT_EQ(bilingual[5].second, xhtml(translated_nav));
}

TEST_F(EpubBook, BadBooksAreRefusedNamingTheBookAndTheEntry) {
    struct Case {
        // Also names the folder the case's book is written to, so it must differ from the other
        // cases.
        const char* name;
        Entries entries; // empty: a damaged archive
        std::string message;
        // Bytes changed after the archive is written.
        std::function<void(std::string&)> damage{};
    };
    // Entries the reader does not read itself but a written copy needs: the style sheet, which
    // the central directory sends to data the archive does not have, and "mimetype", stored
    // anew in front and so inflated, whose compressed data is garbled.
    const auto lose_style_sheet = [](std::string& archive) {
        // The name stands in the local header and again in the central directory at the end, so
        // the last match is in the directory. Searching back from there finds the signature that
        // starts its record.
        const auto record = archive.rfind("PK\x01\x02", archive.rfind("OPS/s.css"));
        // The bytes read as 0x7FFFFFF0 in little-endian order, far past the end. None of them is
        // zero, since a zero would end the string literal early and shorten the archive.
        archive.replace(record + 42, 4, "\xF0\xFF\xFF\x7F"); // the local header's offset
    };
    const auto garble_mimetype = [](std::string& archive) {
        // Skips the 8 letters of the name to reach the data, which holds while the local header
        // has no extra field.
        const auto data = archive.find("mimetype") + 8; // its local header comes first
        for (std::size_t i = data; i < data + 8; ++i) {
            // Flipping all the bits changes the byte whatever it was, 0x4B to 0xB4 for example,
            // and keeps the archive's length.
            archive[i] = static_cast<char>(~archive[i]);
        }
    };
    // A content document's compressed data garbled: it is inflated away from the archive.
    const auto garble_chapter = [](std::string& archive) {
        const auto data = archive.find("OPS/c1.xhtml") + 12; // its local header comes first
        for (std::size_t i = data; i < data + 8; ++i) {
            archive[i] = static_cast<char>(~archive[i]);
        }
    };
    auto not_utf8 = small_book();
    // 0xE9 opens a three-byte sequence in UTF-8, but the "<" after it cannot continue one.
    not_utf8[2].second = xhtml("<p>caf\xE9</p>");
    auto no_package = small_book();
    // Entry 1 is the package document; the container still points to it.
    no_package.erase(no_package.begin() + 1);
    auto climbing = small_book();
    climbing.emplace_back("../../evil.sh", "x");
    const Case cases[] = {
        {"damaged archive", {}, "book.epub"},
        {"no container", {{"mimetype", "application/epub+zip"}}, "META-INF/container.xml"},
        {"no package document", no_package, "OPS/book.opf"},
        {"content not UTF-8", not_utf8, "'OPS/c1.xhtml' is not valid UTF-8"},
        {"entry climbing out", climbing, "'../../evil.sh' would be unpacked outside"},
        {"entry data lost", small_book(), "entry \"OPS/s.css\" is damaged", lose_style_sheet},
        {"mimetype garbled", small_book(), "entry \"mimetype\" is damaged", garble_mimetype},
        {"content garbled", small_book(), "entry \"OPS/c1.xhtml\" is damaged", garble_chapter},
    };
    for (const auto& c : cases) {
        const fs::path book = dir / c.name / "book.epub";
        if (c.entries.empty()) {
            // Begins with the signature of a local header but has no central directory, so looking
            // at the first bytes alone would take it for an archive.
            write_file(book, "PK\x03\x04 not really an archive");
        } else {
            write_archive(book, c.entries);
        }
        if (c.damage) {
            std::string archive = read_text_file(book);
            c.damage(archive);
            write_file(book, archive);
        }
        EpubReader reader(ReaderInitParams{InputConfig{book.parent_path()}, {}});
        try {
            reader.on_read_source(book, {});
            // Reached only if nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(book.string()), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST_F(EpubBook, TheSourceIsNeverWrittenOver) {
    const fs::path book = in("book.epub");
    write_archive(book, small_book());
    const auto before = read_text_file(book);
    auto file = std::make_shared<CacheFile>();
    EpubReader::add_items_of("<p>Untouched</p>", "c1", *file);
    file->items()[0]->set_translated_text("Changed");
    file->items()[0]->set_translation_status(TranslationStatus::TRANSLATED);
    EpubWriter writer(WriterInitParams{});
    // The book is passed as both the target and the source. The error alone is not enough: the
    // bytes compared next show that the book was not touched before it was thrown.
    EXPECT_THROW(writer.on_write_translated(book, *file, {}, book), std::runtime_error);
    EXPECT_EQ(read_text_file(book), before);
}

TEST_F(EpubBook, ABookChangedSinceItWasReadHasItsBlocksFoundAgain) {
    // Each item keeps its block's place in the document; a document changed since then (a
    // paragraph put in front) moves every block, and the places must not be used.
    const fs::path book = in("book.epub");
    write_archive(book, small_book());
    const auto file =
        EpubReader(ReaderInitParams{InputConfig{in("")}, {}}).on_read_source(book, {});
    const auto items = file->items();
    // Without a kept place this test could pass by searching alone and would prove nothing about
    // outdated places.
    ASSERT_TRUE(items[1]->extra().contains("markup_at"));
    auto changed = small_book();
    changed[2].second = xhtml("<p>New</p><h1>Title</h1><p id=\"a\">Hello <em>you</em>.</p>"
                              "<p>Untouched</p>");
    write_archive(book, changed);
    items[1]->set_translated_text("Bonjour toi.");
    items[1]->set_translation_status(TranslationStatus::TRANSLATED);

    EpubWriter(WriterInitParams{}).on_write_translated(dir / "out.epub", *file, {}, book);
    EXPECT_EQ(archive_entries(dir / "out.epub")[3].second,
              xhtml("<p>New</p><h1>Title</h1><p id=\"a\">Bonjour toi.</p><p>Untouched</p>"));
}

TEST(EpubBlockPlace, IsKeptAsTextAndOnlyAWholePlaceIsRead) {
    const EpubBlockPlace place{0x0badf00d, 120, 45};
    // The first number is written as eight hexadecimal digits with leading zeros, the other two in
    // decimal.
    EXPECT_EQ(place.text(), "0badf00d:120:45");
    EXPECT_EQ(EpubBlockPlace::parse(place.text()), place);
    // In turn: nothing, a part too few, one too many, a trailing space, letters that are not
    // hexadecimal, a negative number, an empty part, and nine hexadecimal digits that make 2 to
    // the power of 32, one more than 32 bits can hold.
    for (const char* bad : {"", "0badf00d:120", "0badf00d:120:45:1", "0badf00d:120:45 ", "zz:1:2",
                            "1:-2:3", "1::3", "100000000:1:2"}) {
        EXPECT_EQ(EpubBlockPlace::parse(bad), std::nullopt) << bad;
    }
}

struct RealBook {
    const char* file;
    const char* first_text; // of the first item
};

// Debian's EPUB manuals: an EPUB 2 book with an NCX and an EPUB 3 book with a navigation
// document, both with "mimetype" not first in the archive.
const RealBook REAL_BOOKS[] = {
    {"live-manual.en.epub", "Live Systems Manual"},
    {"ubuntu-packaging-guide.epub", "Table of Contents"},
};

TEST_F(EpubBook, RealBooksComeBackUnchangedWithoutTranslations) {
    for (const auto& book : REAL_BOOKS) {
        const fs::path source = DATA / book.file;
        auto file = EpubReader(ReaderInitParams{InputConfig{DATA}, {}}).on_read_source(source, {});
        ASSERT_GT(file->item_count(), 100u) << book.file;
        EXPECT_EQ(file->items()[0]->source_text(), book.first_text) << book.file;

        const fs::path written = dir / book.file;
        EpubWriter(WriterInitParams{}).on_write_translated(written, *file, {}, source);
        auto expected = archive_entries(source);
        const auto mimetype = std::find_if(expected.begin(), expected.end(), [](const auto& entry) {
            return entry.first == "mimetype";
        });
        // The rotation below steps one past this position, which is not allowed at the end. It
        // moves "mimetype" to the front and keeps the order of the rest: a, b, mimetype, c becomes
        // mimetype, a, b, c.
        ASSERT_NE(mimetype, expected.end());
        std::rotate(expected.begin(), mimetype, mimetype + 1);
        EXPECT_EQ(archive_entries(written), expected) << book.file;
        EXPECT_TRUE(first_entry_of(written).stored_plain) << book.file;
    }
}

TEST_F(EpubBook, RealBooksRebuiltAtKeptPlacesEqualBooksWhoseBlocksAreFoundAgain) {
    // Every other block translated, so blocks left as they are sit between rebuilt ones, and
    // of two equal blocks (a heading or a navigation line written twice) only one changes.
    OutputConfig bilingual;
    bilingual.bilingual_config.enabled = true;
    for (const auto& book : REAL_BOOKS) {
        const fs::path source = DATA / book.file;
        auto file = EpubReader(ReaderInitParams{InputConfig{DATA}, {}}).on_read_source(source, {});
        const auto items = file->items();
        std::size_t placed = 0;
        for (std::size_t i = 0; i < items.size(); i += 2) {
            items[i]->set_translated_text("T " + items[i]->source_text());
            items[i]->set_translation_status(TranslationStatus::TRANSLATED);
            placed += items[i]->extra().contains("markup_at") ? 1 : 0;
        }
        // Half of the items are translated, so of 300 items 150 are, and more than 100 of these
        // must have a place. With few places both runs would mostly search, and their agreement
        // would show little.
        EXPECT_GT(placed, items.size() / 3) << book.file;
        const auto write_both = [&](const std::string& name) {
            EpubWriter(WriterInitParams{})
                .on_write_translated(dir / (name + ".epub"), *file, {}, source);
            EpubWriter(WriterInitParams{bilingual, {}})
                .on_write_bilingual(dir / (name + "-bilingual.epub"), *file, {}, source);
        };
        write_both("at-places");
        for (const auto& item : items) {
            // This is a copy of the map, so it has to be set back for the change to reach the
            // item. With the place gone, the writer has to look for the block in the document.
            auto extra = item->extra();
            extra.erase("markup_at");
            item->set_extra_map(extra);
        }
        write_both("found-again");
        EXPECT_EQ(archive_entries(dir / "at-places.epub"),
                  archive_entries(dir / "found-again.epub"))
            << book.file;
        EXPECT_EQ(archive_entries(dir / "at-places-bilingual.epub"),
                  archive_entries(dir / "found-again-bilingual.epub"))
            << book.file;
    }
}

TEST_F(EpubBook, TranslatedRealBooksPassEpubcheckWithNoNewErrors) {
    if (!has_epubcheck()) {
        GTEST_SKIP() << "epubcheck (java -jar " << EPUBCHECK_JAR << ") is not installed";
    }
    std::vector<std::pair<fs::path, fs::path>> checks;
    for (const auto& book : REAL_BOOKS) {
        const fs::path source = DATA / book.file;
        auto file = EpubReader(ReaderInitParams{InputConfig{DATA}, {}}).on_read_source(source, {});
        for (const auto& item : file->items()) {
            // The ampersand and the angle brackets have to be escaped by the writer, or the
            // document is no longer well-formed XML.
            item->set_translated_text("«" + item->source_text() + "» & <traduit>");
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        const fs::path translated = dir / ("translated-" + std::string(book.file));
        EpubWriter(WriterInitParams{}).on_write_translated(translated, *file, {}, source);
        checks.emplace_back(source, translated);
        OutputConfig bilingual;
        bilingual.bilingual_config.enabled = true;
        const fs::path both = dir / ("bilingual-" + std::string(book.file));
        EpubWriter(WriterInitParams{bilingual, {}}).on_write_bilingual(both, *file, {}, source);
        checks.emplace_back(source, both);
    }
    // One epubcheck per book, run side by side: each takes a while.
    std::map<fs::path, std::future<std::set<std::string>>> errors;
    for (const auto& [source, written] : checks) {
        for (const auto& book : {source, written}) {
            // Each source is in two pairs but needs one run: two books give 4 pairs and 8 paths,
            // but only 6 runs.
            if (!errors.contains(book)) {
                // The async policy starts a thread for the run; the default one may put the work
                // off until get(), and the checks could then run one after another. The path is
                // captured by value because the loop variable ends before the run does.
                errors.emplace(book, std::async(std::launch::async,
                                                [book] { return epubcheck_errors(book); }));
            }
        }
    }
    std::map<fs::path, std::set<std::string>> found;
    for (auto& [book, run] : errors) {
        found[book] = run.get();
    }
    for (const auto& [source, written] : checks) {
        // Errors the source has as well are allowed. The texts can be compared because
        // epubcheck_errors drops the book's path and the position, which differ between source and
        // copy.
        for (const auto& error : found[written]) {
            EXPECT_TRUE(found[source].contains(error)) << written.filename() << ": " << error;
        }
    }
}

// The number of cells in each table row of a document, in order.
std::vector<int> cells_per_row(const std::string& document) {
    std::vector<int> rows;
    for (auto row = document.find("<tr"); row != std::string::npos;
         row = document.find("<tr", row + 1)) {
        // Expects rows without nested tables, since the first closing tag ends the row.
        const auto end = document.find("</tr>", row);
        const std::string cells = document.substr(row, end - row);
        int count = 0;
        // Each tag is matched with the space or bracket after it, so that thead is not counted as
        // th. A row with one plain th and one td that has a class counts 2.
        for (const char* tag : {"<td ", "<td>", "<th ", "<th>"}) {
            for (auto at = cells.find(tag); at != std::string::npos; at = cells.find(tag, at + 1)) {
                ++count;
            }
        }
        rows.push_back(count);
    }
    return rows;
}

TEST_F(EpubBook, BilingualTableCellsHoldBothTextsSoTheTableKeepsItsShape) {
    const std::string chapter = read_text_file(DATA / "maint-guide-advanced.en.xhtml");
    // "mimetype" is already in front here, so the chapter has index 3 in the source and in the
    // written copy.
    write_archive(in("guide.epub"),
                  {{"mimetype", "application/epub+zip"},
                   {"META-INF/container.xml", CONTAINER},
                   {"OPS/book.opf", package("<item id=\"c10\" href=\"advanced.xhtml\" "
                                            "media-type=\"application/xhtml+xml\"/>")},
                   {"OPS/advanced.xhtml", chapter}});
    const auto project = read(ProjectType::EPUB);
    ASSERT_TRUE(project);
    for (const auto& item : items_of(*project)) {
        item->set_translated_text("«" + item->source_text() + "»");
        item->set_translation_status(TranslationStatus::TRANSLATED);
    }
    write(*project);
    const fs::path bilingual_book = out("bilingual_epub/guide_bilingual.epub");
    const auto entries = archive_entries(bilingual_book);
    ASSERT_EQ(entries.size(), 4u);
    const std::string& bilingual = entries[3].second;
    const auto source_rows = cells_per_row(chapter);
    // Two empty lists would be equal as well, so the chapter must really have rows.
    ASSERT_GT(source_rows.size(), 10u);
    // A source text put into a cell of its own would raise the count of its row.
    EXPECT_EQ(cells_per_row(bilingual), source_rows);
    // The translation first, as the default bilingual order has it.
    EXPECT_NE(bilingual.find("<td style=\"text-align: left\">«same»<br/><span "
                             "style=\"opacity:0.8; color:#888; font-size:0.85em; "
                             "font-style:italic; margin-top:0.2em\">same</span></td>"),
              std::string::npos)
        << bilingual;
    // The source text keeps the line breaks of the document, while the translation is built from
    // the item's text, which has none at its ends.
    EXPECT_NE(
        bilingual.find("«the shared library, co-installable»<br/><span style=\"opacity:0.8; "
                       "color:#888; font-size:0.85em; font-style:italic; "
                       "margin-top:0.2em\">\nthe shared library, co-installable\n</span></td>"),
        std::string::npos);

    // Comes after the checks of the table, because the skip leaves the test here.
    if (!has_epubcheck()) {
        GTEST_SKIP() << "epubcheck (java -jar " << EPUBCHECK_JAR << ") is not installed";
    }
    const auto source_errors = epubcheck_errors(in("guide.epub"));
    for (const auto& error : epubcheck_errors(bilingual_book)) {
        EXPECT_TRUE(source_errors.contains(error)) << error;
    }
}

} // namespace
