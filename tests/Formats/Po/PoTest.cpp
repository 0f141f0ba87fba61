/*
 * Tests reading and writing gettext PO catalogues against msgfmt, python3-polib and stored sample
 * files. Most tests put a catalogue in the fixture's "in" folder, read it into a project, set
 * translations on the items or none, write the project and parse the result again with
 * read_po_catalogue. An item without a translation is written with its msgid as msgstr, and many
 * expectations rest on that. The rest covers charsets, order across threads, refused input and the
 * JSON form in which an entry's other parts are stored with its item.
 */
#include "FormatRoundTrip.h"

#include "ModuleFolders/Formats/Po/PoByteRead.h"
#include "ModuleFolders/Formats/Po/PoCatalogue.h"
#include "ModuleFolders/Formats/Po/PoEntryJson.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

// libgettextpo 0.21 loses a few bytes of some entries it reads (a plain C program that only
// reads and frees a catalogue shows it too); they are the library's, not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its unmangled name, hence the extern "C" above. Leaks
    // whose stack passes through a module matching the pattern are not reported.
    return "leak:libgettextpo.so\n";
}

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Po";

bool msgfmt_missing() {
    // The shell's "command -v" fails when the program is not on the PATH. Tests that need msgfmt
    // then skip instead of failing.
    return std::system("command -v msgfmt >/dev/null 2>&1") != 0;
}

// What msgfmt says about a catalogue when it refuses it; empty when it accepts it.
std::string msgfmt_complaints(const fs::path& catalogue) {
    // The compiled catalogue is thrown away and the error stream joins the pipe, so messages are
    // what is read below. The path stands in single quotes and must not contain one.
    const auto command = fmt::format("msgfmt --check-format --check-header -o /dev/null '{}' 2>&1",
                                     catalogue.string());
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // pclose waits for msgfmt and gives its exit status, so the output is read to its end first. A
    // pipe that could not be opened counts as a refusal.
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    // The fixed first line keeps a refusal from looking like acceptance when msgfmt prints
    // nothing. Warnings about an accepted catalogue are dropped.
    return status == 0 ? std::string() : "msgfmt refused it:\n" + output;
}

// Everything of an entry that a write without translations keeps.
Json kept_parts(const PoEntry& entry) {
    // The JSON of an obsolete entry includes its msgstr. For other entries the callers compare
    // msgstr themselves, since a write without translations replaces it.
    Json parts = entry.obsolete ? po_obsolete_entry_json(entry) : po_entry_extra(entry);
    // Line numbers may move when the header is rewritten or gains a line, so they take no part in
    // comparisons.
    parts.erase("linenum");
    parts["msgid"] = entry.msgid;
    parts["obsolete"] = entry.obsolete;
    return parts;
}

struct RealCatalogue {
    const char* file;
    // Items the reader must give; obsolete entries are not among them.
    std::size_t items;
    const char* first_msgid;
    const char* last_msgid;
};

const RealCatalogue REAL_CATALOGUES[] = {
    // msgctxt, three plural forms, a fuzzy entry, escaped quotes, multi-line strings
    {"po2json-pl.po", 7, "Hello, world!\n", "a product"},
    // msgctxt and plurals of three forms, as Transifex writes them
    {"django-admin-bs.po", 51, "Available %s", "Hide"},
    // EUC-JP, a fuzzy header, c-format
    {"gettext-hello-c-ja-eucjp.po", 2, "Hello, world!",
     "This program is running as process number %d."},
    // previous strings, obsolete entries, no-c-format and no-wrap flags, multi-line strings
    {"own-every-part.po", 6, "Welcome back, %s!", "Tab\tand \"quotes\" and a \\ backslash"},
};

using PoTest = test::FormatRoundTrip;

TEST_F(PoTest, RealCataloguesComeBackWithEveryPartAndEachMsgstrItsMsgid) {
    if (msgfmt_missing()) {
        GTEST_SKIP() << "msgfmt (Debian gettext) is not installed";
    }
    for (const auto& real : REAL_CATALOGUES) {
        SCOPED_TRACE(real.file);
        // Each catalogue uses the same two folders. A file left from the previous round would be
        // read into the project too and upset the item count.
        fs::remove_all(dir / "in");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "in");
        fs::copy_file(DATA / real.file, in(real.file));
        // The format is not named here, so this also checks that a catalogue is recognised by
        // itself; the file's type is compared with "Po" below.
        const auto project = reader.read_files("AutoType", dir / "in", "");
        ASSERT_TRUE(project);
        const auto items = items_of(*project);
        ASSERT_EQ(items.size(), real.items);
        EXPECT_EQ(items.front()->source_text(), real.first_msgid);
        EXPECT_EQ(items.back()->source_text(), real.last_msgid);
        EXPECT_EQ(project->files().front()->file_project_type(), "Po");

        write(*project);
        const auto written = out(fs::path(real.file).stem().string() + "_translated.po");
        EXPECT_EQ(msgfmt_complaints(written), "");
        const PoCatalogue source = read_po_catalogue(DATA / real.file);
        const PoCatalogue output = read_po_catalogue(written);
        EXPECT_EQ(output.header_comment, source.header_comment);
        // The output is UTF-8 whatever the source used, such as the EUC-JP sample, so this field
        // is left out of the comparison that follows.
        EXPECT_EQ(po_metadata_value(output, "Content-Type"), "text/plain; charset=UTF-8");
        // Goes through the source's fields, so ones the writer adds do not fail the test.
        for (const auto& [name, value] : source.metadata) {
            if (name != "Content-Type") {
                EXPECT_EQ(po_metadata_value(output, name), value) << name;
            }
        }
        ASSERT_EQ(output.entries.size(), source.entries.size());
        for (std::size_t i = 0; i < source.entries.size(); ++i) {
            const auto& entry = output.entries[i];
            EXPECT_EQ(kept_parts(entry), kept_parts(source.entries[i]));
            if (entry.obsolete) {
                continue; // kept with their own msgstr, compared above
            }
            if (entry.msgid_plural.empty()) {
                EXPECT_EQ(entry.msgstr, std::vector<std::string>{entry.msgid});
            } else {
                // The number of forms comes from the source's header. The first form takes the
                // singular msgid and the last one msgid_plural; with three forms the middle one is
                // not compared.
                ASSERT_EQ(entry.msgstr.size(), po_plural_count(source));
                EXPECT_EQ(entry.msgstr.front(), entry.msgid);
                EXPECT_EQ(entry.msgstr.back(), entry.msgid_plural);
            }
        }
    }
}

TEST_F(PoTest, ACatalogueInMsgcatLayoutIsWrittenBackByteForByte) {
    fs::create_directories(dir / "in");
    // Equality at the end needs a sample whose live entries already have their msgid as msgstr,
    // because that is what an untranslated write puts there. Keep this in mind when editing the
    // sample.
    fs::copy_file(DATA / "own-every-part.po", in("game.po"));
    const auto project = read("Po");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]->get_extra("linenum"), 23);
    EXPECT_EQ(items[0]->get_extra("tcomment"), "A note from the translator\non two lines.");
    EXPECT_EQ(items[0]->get_extra("comment"), "Shown on the title screen.");
    EXPECT_EQ(items[0]->get_extra("occurrences"),
              Json::parse(R"([["src/title.c", "12"], ["src/menu.c", "40"]])"));
    EXPECT_EQ(items[2]->get_extra("msgctxt"), "door");
    EXPECT_EQ(items[3]->get_extra("flags"), Json::parse(R"(["fuzzy", "c-format"])"));
    EXPECT_EQ(items[3]->get_extra("previous_msgctxt"), "files");
    EXPECT_EQ(items[3]->get_extra("previous_msgid"), "%d file was removed.");
    EXPECT_EQ(items[3]->get_extra("msgid_plural"), "%d files were deleted.");
    EXPECT_EQ(items[4]->get_extra("flags"), Json::parse(R"(["no-c-format"])"));
    EXPECT_EQ(project->files().front()->get_extra("metadata").value("Language", ""), "en");

    write(*project);
    EXPECT_EQ(read_text_file(out("game_translated.po")), read_text_file(in("game.po")));
}

// A catalogue in msgcat layout big enough to be read and written on several threads: entries
// of four shapes, numbered, then an obsolete one.
std::string numbered_catalogue(int entries) {
    std::string text = read_text_file(DATA / "own-every-part.po");
    // Cuts at the first blank line but keeps the newline before it. Each entry appended below
    // opens with a newline of its own, which makes the blank line between entries.
    text.resize(text.find("\n\n") + 1); // the header
    for (int i = 0; i < entries; ++i) {
        // The four shapes take 5, 4, 8 and 7 lines with their leading blank line, 24 together, and
        // the test computes line numbers from that sum. "Open" repeats, so its numbered msgctxt is
        // what keeps it from being a duplicate.
        switch (i % 4) {
        case 0:
            text += fmt::format("\n#: src/a.c:{0}\n#, c-format\nmsgid \"Item %d number {0}\"\n"
                                "msgstr \"Item %d number {0}\"\n",
                                i);
            break;
        case 1:
            text += fmt::format("\nmsgctxt \"place {}\"\nmsgid \"Open\"\nmsgstr \"Open\"\n", i);
            break;
        case 2:
            text += fmt::format("\n# note {0}\n#, fuzzy\n#| msgid \"old {0}\"\nmsgid \"{0} file\"\n"
                                "msgid_plural \"{0} files\"\nmsgstr[0] \"{0} file\"\n"
                                "msgstr[1] \"{0} files\"\n",
                                i);
            break;
        default:
            text += fmt::format("\nmsgid \"\"\n\"Line {0}\\n\"\n\"Line two\\n\"\nmsgstr \"\"\n"
                                "\"Line {0}\\n\"\n\"Line two\\n\"\n",
                                i);
        }
    }
    // Here the msgstr differs from the msgid, so the comparison of whole files also shows that an
    // obsolete entry keeps its own msgstr.
    return text + "\n#~ msgid \"Quit\"\n#~ msgstr \"Beenden\"\n";
}

TEST_F(PoTest, ALargeCatalogueKeepsItsOrderThroughEveryThread) {
    // Must stay a multiple of four: the loop below reads items[i + 1], and the item at ENTRIES - 4
    // has to be of the first shape.
    constexpr int ENTRIES = 10'000;
    test::write_file(in("big.po"), numbered_catalogue(ENTRIES));
    const auto project = read("Po");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(ENTRIES));
    for (int i = 0; i < ENTRIES; i += 4) {
        ASSERT_EQ(items[i]->source_text(), fmt::format("Item %d number {}", i));
        // For i = 8 this gives 20 + 2 * 24 = 68.
        ASSERT_EQ(items[i]->get_extra("linenum"), 20 + i / 4 * 24); // 24 lines per four entries
        ASSERT_EQ(items[i + 1]->get_extra("msgctxt"), fmt::format("place {}", i + 1));
    }
    EXPECT_EQ(project->files().front()->get_extra("obsolete").size(), 1u);
    write(*project);
    EXPECT_EQ(read_text_file(out("big_translated.po")), read_text_file(in("big.po")));

    // Warnings about translations come in file order, whichever thread met them first.
    translate(*project, {{"Item %d number 4", "Item four"},
                         {fmt::format("Item %d number {}", ENTRIES - 4), "Last item"}});
    // Both translations lost the %d of a c-format msgid, so each is marked fuzzy with a warning.
    // They belong to items 4 and 9996, almost the whole file apart.
    write(*project);
    // The closing quote in the searched text keeps "number 4" from matching "number 40".
    const auto first = console.text().find("\"Item %d number 4\" is marked fuzzy");
    const auto last =
        console.text().find(fmt::format("\"Item %d number {}\" is marked fuzzy", ENTRIES - 4));
    ASSERT_NE(first, std::string::npos) << console.text();
    ASSERT_NE(last, std::string::npos) << console.text();
    EXPECT_LT(first, last);
}

TEST_F(PoTest, TranslationsReplaceTheMsgstrsAndKeepWhatMsgfmtChecks) {
    if (msgfmt_missing()) {
        GTEST_SKIP() << "msgfmt (Debian gettext) is not installed";
    }
    // No header at all, an old translation, a plural and texts with line breaks at their ends.
    test::write_file(in("app.po"), R"(#, c-format
msgid "%d apple"
msgid_plural "%d apples"
msgstr[0] ""
msgstr[1] ""

msgid "Hello\n"
msgstr "Hallo\n"

msgid "Good night"
msgstr ""

msgid "Left alone"
msgstr "Laissé tel quel"

#, c-format
msgid "Saved %s"
msgstr ""
)");
    const auto project = read("Po");
    ASSERT_TRUE(project);
    translate(*project, {{"%d apple", "%d pommes"},
                         {"Hello\n", "Bonjour"},
                         {"Good night", "Bonne nuit\n"},
                         // The model lost the %s: msgfmt would refuse it unless it is fuzzy.
                         {"Saved %s", "Enregistré"}});
    write(*project);
    const auto written = out("app_translated.po");
    // The translation without its %s passes because msgfmt does not check the format of fuzzy
    // entries.
    EXPECT_EQ(msgfmt_complaints(written), "");
    const PoCatalogue output = read_po_catalogue(written);
    // The source has no header, so the plural rule comes from the writer, and its two forms match
    // the two msgstr lines expected next.
    EXPECT_EQ(po_metadata_value(output, "Plural-Forms"), "nplurals=2; plural=(n != 1);");
    ASSERT_EQ(output.entries.size(), 5u);
    // An item holds one translation, which fills both plural forms. It keeps the %d, so the flags
    // stay without fuzzy.
    EXPECT_EQ(output.entries[0].msgstr, (std::vector<std::string>{"%d pommes", "%d pommes"}));
    EXPECT_EQ(output.entries[0].flags, std::vector<std::string>{"c-format"});
    // msgfmt requires msgid and msgstr to agree on a newline at the end. It is added here, where
    // the msgid has one, and removed from "Bonne nuit\n", where the msgid has none.
    EXPECT_EQ(output.entries[1].msgstr, std::vector<std::string>{"Bonjour\n"});
    EXPECT_EQ(output.entries[2].msgstr, std::vector<std::string>{"Bonne nuit"});
    // Existing translations are not read: an entry left untranslated gets its msgid.
    EXPECT_EQ(output.entries[3].msgstr, std::vector<std::string>{"Left alone"});
    EXPECT_EQ(output.entries[4].msgstr, std::vector<std::string>{"Enregistré"});
    // The mark goes before the flags the entry already had.
    EXPECT_EQ(output.entries[4].flags, (std::vector<std::string>{"fuzzy", "c-format"}));
    EXPECT_NE(console.text().find("the translation of \"Saved %s\" is marked fuzzy"),
              std::string::npos)
        << console.text();
}

TEST_F(PoTest, ACatalogueInTheCharsetItsHeaderDeclaresIsReadAndWrittenInUtf8) {
    // "日本語" and "こんにちは" in EUC-JP.
    test::write_file(in("ja.po"), "# \xC6\xFC\xCB\xDC\xB8\xEC\nmsgid \"\"\nmsgstr \"\"\n"
                                  "\"Content-Type: text/plain; charset=EUC-JP\\n\"\n\n"
                                  "msgctxt \"\xC6\xFC\xCB\xDC\xB8\xEC\"\n"
                                  "msgid \"\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF\"\n"
                                  "msgstr \"\"\n");
    const auto project = read("Po");
    ASSERT_TRUE(project);
    const auto items = items_of(*project);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->source_text(), "こんにちは");
    EXPECT_EQ(items[0]->get_extra("msgctxt"), "日本語");
    write(*project);
    // Comment, context and msgid are converted along with the charset named in the header. The two
    // MIME fields the source lacked follow the Content-Type.
    EXPECT_EQ(read_text_file(out("ja_translated.po")),
              "# 日本語\nmsgid \"\"\nmsgstr \"\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\"MIME-Version: 1.0\\n\"\n"
              "\"Content-Transfer-Encoding: 8bit\\n\"\n\n"
              "msgctxt \"日本語\"\nmsgid \"こんにちは\"\nmsgstr \"こんにちは\"\n");
}

// (msgid, msgstr) of every entry as Debian's python3-polib reads the catalogue, or the name of
// the error it raises.
Json polib_entries(const fs::path& catalogue) {
    // The script prints either a list of pairs or the name of an exception, both as JSON. The
    // import stands outside the try, so a missing polib ends in a failing exit status rather than
    // in an error name. The script is itself in single quotes and cannot use any.
    const std::string command =
        "/usr/bin/python3 -c 'import json, sys, polib\n"
        "try:\n"
        "    print(json.dumps([[e.msgid, e.msgstr] for e in polib.pofile(sys.argv[1])]))\n"
        "except Exception as e:\n"
        "    print(json.dumps(type(e).__name__))' '" +
        catalogue.string() + "'";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // The null test comes first because pclose must not be given a null pipe. Unlike a missing
    // msgfmt, a missing polib fails the test instead of skipping it.
    if (pipe == nullptr || ::pclose(pipe) != 0) {
        ADD_FAILURE() << "python3-polib could not be run on " << catalogue;
        return Json();
    }
    return Json::parse(output);
}

TEST_F(PoTest, WhenTheHeaderCharsetAndTheBytesDisagreeTheHeaderDecidesAsInGettextAndPolib) {
    if (msgfmt_missing()) {
        GTEST_SKIP() << "msgfmt is not installed";
    }
    // UTF-8 bytes under an ISO-8859-1 header: msgfmt and polib both take the header's word,
    // so each UTF-8 byte is a Latin-1 character; the written copy, in UTF-8, says the same.
    fs::create_directories(in(""));
    fs::copy_file(DATA / "own-latin1-header-utf8-bytes.po", in("menu.po"));
    // The é is stored as the bytes C3 A9, which ISO-8859-1 reads as the two characters Ã and ©.
    // The texts are in dumped JSON form, hence the quotes inside them.
    const std::vector<std::string> msgids{R"("CafÃ© au lait")", R"("CrÃ¨me brÃ»lÃ©e")"};
    const auto msgids_of = [](const Json& entries) {
        std::vector<std::string> texts;
        // If polib raised an error, entries is a bare string. It is wrapped so that the error's
        // name appears in the failed comparison.
        for (const auto& entry : entries.is_array() ? entries : Json::array({{entries}})) {
            texts.push_back(entry.at(0).dump());
        }
        return texts;
    };
    EXPECT_EQ(msgids_of(polib_entries(in("menu.po"))), msgids);
    const auto project = read("Po");
    ASSERT_TRUE(project);
    std::vector<std::string> ours;
    for (const auto& item : items_of(*project)) {
        // Dumped like the texts from msgids_of, so the two lists can be compared directly.
        ours.push_back(Json(item->source_text()).dump());
    }
    EXPECT_EQ(ours, msgids);
    write(*project);
    EXPECT_EQ(msgfmt_complaints(out("menu_translated.po")), "");
    // The written header now says UTF-8 and the bytes match it, so polib must find the same
    // misread characters and not the original é.
    EXPECT_EQ(msgids_of(polib_entries(out("menu_translated.po"))), msgids);

    // ISO-8859-1 bytes under a UTF-8 header: both refuse the catalogue, naming the line.
    fs::remove(in("menu.po"));
    fs::copy_file(DATA / "own-utf8-header-latin1-bytes.po", in("menu.po"));
    EXPECT_EQ(polib_entries(in("menu.po")), "UnicodeDecodeError");
    EXPECT_NE(msgfmt_complaints(in("menu.po")).find("menu.po:11:12: invalid multibyte sequence"),
              std::string::npos);
    try {
        read("Po");
        ADD_FAILURE() << "a catalogue whose bytes are not in its charset was read";
    } catch (const std::runtime_error& e) {
        // The same line that msgfmt names, after the full path of the file.
        EXPECT_NE(std::string(e.what()).find(in("menu.po").string() + ", line 11"),
                  std::string::npos)
            << e.what();
    }
}

TEST(PoByteRead, FindsTheUtf8CharsetOfTheHeaderOnly) {
    // Ends just before the charset name, so a case can append the name and the end of its header.
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=";
    struct Case {
        std::string text;
        bool found;
    };
    const Case cases[] = {
        {header + "UTF-8\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", true},
        {"# c\r\nmsgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=utf-8\"\r\n", true},
        // A msgid continued on the next line is no header; the real one follows.
        {"msgid \"\"\n\"a\"\nmsgstr \"charset=EUC-JP\"\n\n" + header + "UTF-8\\n\"\n", true},
        {"msgctxt \"x\"\nmsgid \"\"\nmsgstr \"charset=UTF-8\"\n", false},
        {header + "EUC-JP\\n\"\n", false},
        // \143 is "c": unescaped, the first "charset=" would be this one.
        {"msgid \"\"\nmsgstr \"\"\n\"X: \\143harset=EUC-JP\\n\"\n\"Content-Type: text/plain; "
         "charset=UTF-8\\n\"\n",
         false},
        {"msgid \"a\"\nmsgstr \"charset=UTF-8\"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = po_header_utf8_charset(c.text);
        // An assert, because the range is used below and a missing one is the right answer in
        // several cases.
        ASSERT_EQ(range.has_value(), c.found);
        if (range) {
            // The range has to cover exactly the name as the file spells it, without the \n escape
            // or quote after it.
            const auto name = c.text.substr(range->offset, range->length);
            EXPECT_TRUE(name == "UTF-8" || name == "utf-8") << name;
        }
    }
}

// A UTF-8 catalogue is handed to the library as bytes; one whose header it cannot be sure of
// is decoded by the library. Both give the same entries and the header the file declares.
TEST_F(PoTest, AUtf8CatalogueReadAsBytesGivesWhatTheLibraryDecodes) {
    for (const char* name : {"po2json-pl.po", "django-admin-bs.po", "own-every-part.po"}) {
        SCOPED_TRACE(name);
        const std::string text = read_text_file(DATA / name);
        // Makes sure the sample takes the route by bytes; otherwise both reads would be decoded by
        // the library and the comparison would prove nothing.
        ASSERT_TRUE(po_header_utf8_charset(text)) << "the catalogue would not be read as bytes";
        // A numeric escape in the header keeps the library decoding.
        std::string decoded_text = text;
        const auto content_type = decoded_text.find("\"Content-Type");
        ASSERT_NE(content_type, std::string::npos);
        // \101 is an octal escape for "A". Its value does not matter, and the extra field is taken
        // out again before the headers are compared.
        decoded_text.insert(content_type, "\"X-Escape: \\101\\n\"\n");
        ASSERT_FALSE(po_header_utf8_charset(decoded_text));
        test::write_file(in("decoded.po"), decoded_text);

        const auto as_bytes = read_po_catalogue(DATA / name);
        const auto as_decoded = read_po_catalogue(in("decoded.po"));
        ASSERT_EQ(as_bytes.entries.size(), as_decoded.entries.size());
        for (std::size_t i = 0; i < as_bytes.entries.size(); ++i) {
            // The inserted header line moves the entries down by one, which does no harm here
            // because kept_parts drops the line number.
            EXPECT_EQ(kept_parts(as_bytes.entries[i]), kept_parts(as_decoded.entries[i]));
            EXPECT_EQ(as_bytes.entries[i].msgstr, as_decoded.entries[i].msgstr);
        }
        auto expected_metadata = as_decoded.metadata;
        std::erase_if(expected_metadata,
                      [](const auto& field) { return field.first == "X-Escape"; });
        EXPECT_EQ(as_bytes.metadata, expected_metadata);
        EXPECT_NE(po_metadata_value(as_bytes, "Content-Type").value_or("").find("charset=UTF-8"),
                  std::string::npos);
    }
}

// gettext joins a line ending in a backslash with the next, comments included.
TEST_F(PoTest, CommentsEndingInABackslashDoNotSwallowTheLineAfterThem) {
    PoCatalogue catalogue;
    catalogue.header_comment = "header ends in \\";
    catalogue.metadata = {{"Content-Type", "text/plain; charset=UTF-8"}};
    PoEntry entry;
    entry.translator_comments = "a path C:\\";
    entry.extracted_comments = "shown in \\";
    entry.references = {{"src\\", ""}};
    entry.flags = {"odd\\"};
    entry.msgid = "a";
    entry.msgstr = {"b"};
    catalogue.entries.push_back(entry);
    // The second entry carries the same comments under another msgid. If a backslash joined a
    // comment to the line after it, an entry would lose its msgid or a reference, and the checks
    // below would notice.
    entry.msgid = "c";
    catalogue.entries.push_back(entry);
    test::write_file(in("written.po"), po_text(catalogue));

    const auto again = read_po_catalogue(in("written.po"));
    ASSERT_EQ(again.entries.size(), 2u);
    EXPECT_EQ(again.entries[1].msgid, "c");
    // Ten characters are exactly the comment as it was set, so the writer may put something after
    // the backslash to protect the next line.
    EXPECT_EQ(again.entries[0].translator_comments.substr(0, 10), "a path C:\\");
    ASSERT_EQ(again.entries[0].references.size(), 1u);
    EXPECT_EQ(again.entries[0].references[0].first, "src\\");
}

TEST_F(PoTest, AMalformedCatalogueIsRefusedNamingTheFileAndTheLine) {
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        // The line after the open string, as msgfmt says it.
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\n",
         "bad.po, line 6: end-of-line within string"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
         "bad.po, line 4: duplicate message definition"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"\xff\"\nmsgstr \"\"\n",
         "bad.po, line 4: the text is not valid UTF-8"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n\nmsgid "
         "\"a\"\nmsgstr \"b\"\n",
         "bad.po: the header declares the unknown charset NO-SUCH-SET"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgid_plural \"x\"\n", "bad.po, line 3: "},
        // Read as bytes, a UTF-8 catalogue's errors keep their lines.
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"ä\"\n"
         "msgstr \"b\"\n\nmsgid \"ä\"\nmsgstr \"c\"\n",
         "bad.po, line 7: duplicate message definition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        test::write_file(in("bad.po"), c.content);
        try {
            read("Po");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A refused catalogue must be left as it was, and no output folder may appear.
        EXPECT_EQ(read_text_file(in("bad.po")), c.content);
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

} // namespace

namespace {

// The cache form of an item's extras.
std::string stored_extras(const CacheItem& item) {
    std::string json;
    // Writes the whole item, so two results can be compared only if the items were made with the
    // same index and source text, as both are below.
    item.write_json(json);
    return json;
}

} // namespace

TEST(PoEntryExtras, PackedStraightAwayTheyMatchTheGeneralWayAndReadBackTheSame) {
    PoEntry every_part;
    every_part.msgctxt = "menu \"File\"\nopen";
    every_part.msgid_plural = "%d files";
    every_part.translator_comments = "Prüfen\tbitte";
    every_part.extracted_comments = "Shown in the 「File」 menu";
    // The second reference has quotes and a backslash that need escaping in JSON, and an empty
    // line number.
    every_part.references = {{"src/main.c", "12"}, {"src/a \"b\" \\ c.c", ""}};
    every_part.flags = {"fuzzy", "c-format"};
    every_part.previous_msgctxt = "menu";
    every_part.previous_msgid = "%d file";
    every_part.previous_msgid_plural = "%d filez";
    every_part.line = 42;
    PoEntry broken_text; // broken UTF-8 and a control character inside JSON values
    broken_text.references = {{"src/\xff\xfe.c", "7"}};
    broken_text.flags = {"no-\x01wrap"};
    // The default entry covers the case where no optional part is set.
    for (const PoEntry& entry : {PoEntry(), every_part, broken_text}) {
        CacheItem packed(0, "msgid");
        // One item gets its extras in packed form and the other as ordinary JSON. The stored text
        // must be identical, and reading either back must give the same entry.
        packed.set_extra_map(po_entry_extra_map(entry));
        CacheItem general(0, "msgid");
        general.set_extra_map(po_entry_extra(entry));
        EXPECT_EQ(stored_extras(packed), stored_extras(general));
        EXPECT_EQ(po_entry_extra(po_entry_from_item(packed)),
                  po_entry_extra(po_entry_from_extra(general.extra())));
    }
}

TEST(PoEntryExtras, MistypedStoredValuesReadAsTheGeneralWayReadsThem) {
    CacheItem item(0, "msgid");
    item.set_extra_map(Json::parse(R"({
        "msgctxt": 5, "msgid_plural": ["x"], "comment": null, "tcomment": "kept",
        "occurrences": [["a.c", 12], ["b.c", -3], ["c.c", 1.5], ["d.c"], [1, "2"], "e.c",
                        ["f.c", "9"], ["g.c", 18446744073709551615]],
        "flags": [1, "fuzzy", null, "c-format"], "previous_msgid": "old"})"));
    const PoEntry entry = po_entry_from_item(item);
    // Compares reading the item directly with reading its extras as JSON; the checks after it pin
    // the values themselves, so both ways cannot be wrong together on those.
    EXPECT_EQ(po_entry_extra(entry), po_entry_extra(po_entry_from_extra(item.extra())));
    // Whole numbers turn into decimal text and 1.5 into an empty line number. "d.c" has no second
    // element, [1, "2"] has no text as its name and "e.c" is not a pair, so those three are
    // dropped. The last number is 2^64 - 1, too large for a signed 64-bit integer.
    EXPECT_EQ(entry.references,
              (std::vector<std::pair<std::string, std::string>>{{"a.c", "12"},
                                                                {"b.c", "-3"},
                                                                {"c.c", ""},
                                                                {"f.c", "9"},
                                                                {"g.c", "18446744073709551615"}}));
    // Flags that are not strings are skipped and the others keep their order.
    EXPECT_EQ(entry.flags, (std::vector<std::string>{"fuzzy", "c-format"}));
    // The stored 5 is not a string, so the context is absent rather than "5".
    EXPECT_FALSE(entry.msgctxt);
    EXPECT_EQ(entry.translator_comments, "kept");
    EXPECT_EQ(entry.previous_msgid, "old");
}
