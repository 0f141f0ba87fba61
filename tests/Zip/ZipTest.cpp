/*
 * Writes archives with ZipWriter, reads them back with ZipReader and looks at the raw bytes where
 * the exact layout matters. Entries are added or copied in order and the archive appears at its
 * path only after finish(), so the tests also check what an abandoned or failed writer leaves
 * behind. Damaged archives are made by flipping chosen bytes of a good one from write_book, and
 * the errors must name both archive and entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "ModuleFolders/Zip/ZipReader.h"
#include "ModuleFolders/Zip/ZipWriter.h"
#include "tests/Formats/ExternalChecks.h"
#include "tests/support/TempDir.h"

namespace lirane {
namespace {

using test::TempDir;
using test::write_file;

// Binary mode keeps the bytes unchanged on every platform, which the offset checks rely on; a file
// that cannot be opened gives an empty string.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian 16-bit number, as zip headers store them: bytes 08 00 give 8. The casts to
// unsigned char keep bytes from 0x80 up from turning negative and spoiling the other half. at + 1
// must lie within the string.
std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Something deflate shrinks a lot, so a damaged byte lands inside compressed data.
std::string long_text() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "line " + std::to_string(i) + " of a chapter\n";
    }
    return text;
}

// The order matters to the tests: mimetype comes first and uncompressed so that its bytes can be
// checked at fixed offsets, and the chapter comes last, where the damage tests look for it.
void write_book(const std::filesystem::path& path) {
    ZipWriter writer(path);
    writer.add("mimetype", "application/epub+zip", ZipWriter::Compression::Store);
    writer.add("META-INF/container.xml", "<container/>");
    writer.add("OEBPS/chapter.xhtml", long_text());
    writer.finish();
}

TEST(Zip, WritesEntriesInOrderAndReadsThemBack) {
    TempDir dir;
    write_book(dir / "book.epub");

    const ZipReader reader(dir / "book.epub");
    EXPECT_EQ(reader.entry_names(), (std::vector<std::string>{"mimetype", "META-INF/container.xml",
                                                              "OEBPS/chapter.xhtml"}));
    EXPECT_EQ(reader.read("mimetype"), "application/epub+zip");
    EXPECT_EQ(reader.read("OEBPS/chapter.xhtml"), long_text());
    EXPECT_TRUE(reader.contains("META-INF/container.xml"));
    // Only whole entry names match; the folder part of one is not an entry.
    EXPECT_FALSE(reader.contains("META-INF"));

    // Book readers look for the media type at a fixed place: the first local header, stored,
    // with no extra field, the name at byte 30 and the bytes right after it.
    const std::string bytes = file_bytes(dir / "book.epub");
    // 30 bytes of header, 8 of name and 20 of content make 58, which the checks below read.
    ASSERT_GT(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(le16(bytes, 8), 0) << "compression method";
    EXPECT_EQ(le16(bytes, 26), 8) << "name length";
    EXPECT_EQ(le16(bytes, 28), 0) << "extra field length";
    EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST(Zip, CopiesEntriesOfAnotherArchive) {
    TempDir dir;
    write_book(dir / "source.epub");
    {
        // The inner block destroys the writer and the source before the copy is opened. Copied and
        // added entries mix freely and keep the order of the calls.
        const ZipReader source(dir / "source.epub");
        ZipWriter writer(dir / "copy.epub");
        writer.copy(source, "mimetype");
        writer.add("OEBPS/chapter.xhtml", "translated");
        writer.copy(source, "META-INF/container.xml");
        writer.finish();
    }
    const ZipReader copy(dir / "copy.epub");
    EXPECT_EQ(copy.entry_names(), (std::vector<std::string>{"mimetype", "OEBPS/chapter.xhtml",
                                                            "META-INF/container.xml"}));
    EXPECT_EQ(copy.read("mimetype"), "application/epub+zip");
    EXPECT_EQ(copy.read("META-INF/container.xml"), "<container/>");
    EXPECT_EQ(copy.read("OEBPS/chapter.xhtml"), "translated");
    EXPECT_EQ(le16(file_bytes(dir / "copy.epub"), 8), 0) << "the copy stays stored";
}

TEST(Zip, EntriesCompressedAheadAreReadableByOtherTools) {
    // Compressed on other threads, as the book writer does; libzip only copies the bytes.
    std::string noise(200'000, '\0');
    // A linear congruential generator with a fixed seed gives the same bytes on every run;
    // unsigned arithmetic wraps by definition. Its top byte looks random enough that deflate gains
    // next to nothing, so this entry covers data that does not shrink.
    std::uint32_t state = 7;
    for (char& byte : noise) {
        state = state * 1'664'525u + 1'013'904'223u;
        byte = static_cast<char>(state >> 24);
    }
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"empty.txt", ""}, {"chapter.xhtml", long_text()}, {"noise.bin", noise}};
    std::vector<DeflatedData> deflated(entries.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Each thread writes only its own element of a vector that already has its full size, so
        // no lock is needed. The index is captured by value because the loop goes on changing it,
        // and the results are used only after every join.
        threads.emplace_back([&, i] { deflated[i] = deflate_data(entries[i].second); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    TempDir dir;
    ZipWriter writer(dir / "ahead.zip");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        writer.add(entries[i].first, std::move(deflated[i]));
    }
    writer.finish();

    const ZipReader reader(dir / "ahead.zip");
    for (const auto& [name, data] : entries) {
        EXPECT_EQ(reader.read(name), data) << name;
    }
    const std::string bytes = file_bytes(dir / "ahead.zip");
    EXPECT_EQ(le16(bytes, 8), 8) << "the first entry is deflated";
    // The noise is allowed its full size, the chapter a quarter of its 44,890 bytes and the
    // headers 1000. A chapter stored as it is would exceed this limit by itself.
    EXPECT_LT(bytes.size(), long_text().size() / 4 + noise.size() + 1000)
        << "the chapter is stored compressed";
    // Python's reader checks every entry's size and CRC against the directory.
    const auto python = test::command_output(
        "/usr/bin/python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "print(z.testzip(), [(i.filename, i.compress_type, i.file_size) for i in "
        "z.infolist()])' " +
        test::shell_quoted(dir / "ahead.zip"));
    // testzip() gives None when it finds no bad entry, and 8 is the deflate method, used even for
    // the empty file. If the command yields no output, value_or("") makes the comparison fail
    // instead of throwing.
    EXPECT_EQ(python.value_or(""), "None [('empty.txt', 8, 0), ('chapter.xhtml', 8, " +
                                       std::to_string(long_text().size()) +
                                       "), ('noise.bin', 8, 200000)]\n");
}

TEST(Zip, AnUnfinishedOrFailedWriteLeavesTheOldFile) {
    TempDir dir;
    write_file(dir / "out.docx", "the old output");
    {
        ZipWriter abandoned(dir / "out.docx");
        abandoned.add("word/document.xml", "<w:document/>");
    }
    EXPECT_EQ(file_bytes(dir / "out.docx"), "the old output");

    ZipWriter writer(dir / "out.docx");
    writer.add("a.xml", "1");
    // A second entry of the same name is refused at add(), before anything is finished.
    EXPECT_THROW(writer.add("a.xml", "2"), ZipError);

    ZipWriter empty(dir / "out.docx");
    // An archive without entries cannot be finished. The writer above is still open here, and its
    // pending entry must not reach the file either.
    EXPECT_THROW(empty.finish(), ZipError);
    EXPECT_EQ(file_bytes(dir / "out.docx"), "the old output");
}

TEST(Zip, ErrorsNameTheArchiveAndTheEntry) {
    TempDir dir;
    write_file(dir / "text.epub", "not a zip at all, only some words");
    write_book(dir / "book.epub");
    // Damage the middle of the compressed chapter, the last and largest entry.
    std::string bytes = file_bytes(dir / "book.epub");
    // The name stands in the local header and again in the central directory. Searching backwards
    // from the first directory record finds the local one, whose data follows the name; 40 bytes
    // on is past the 19-character name and inside the compressed text.
    const std::size_t chapter = bytes.rfind("OEBPS/chapter.xhtml", bytes.find("PK\x01\x02"));
    ASSERT_NE(chapter, std::string::npos);
    for (std::size_t i = chapter + 40; i < chapter + 60; ++i) {
        // XOR with a nonzero value is certain to change the byte, whatever it was.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    write_file(dir / "damaged.epub", bytes);

    // Returns the error's text, or "no error" when nothing is thrown, so a missing error fails the
    // name checks below with a readable message.
    const auto message_of = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const ZipError& error) {
            return error.what();
        }
        return "no error";
    };
    const std::string missing = message_of([&] { ZipReader reader(dir / "absent.epub"); });
    EXPECT_NE(missing.find("absent.epub"), std::string::npos) << missing;

    const std::string not_zip = message_of([&] { ZipReader reader(dir / "text.epub"); });
    EXPECT_NE(not_zip.find("text.epub"), std::string::npos) << not_zip;

    const ZipReader book(dir / "book.epub");
    const std::string no_entry = message_of([&] { book.read("OEBPS/missing.xhtml"); });
    EXPECT_NE(no_entry.find("book.epub"), std::string::npos) << no_entry;
    EXPECT_NE(no_entry.find("OEBPS/missing.xhtml"), std::string::npos) << no_entry;

    // Opening succeeds because the directory is intact; the damage shows only when the entry is
    // read.
    const ZipReader damaged(dir / "damaged.epub");
    const std::string bad_data = message_of([&] { damaged.read("OEBPS/chapter.xhtml"); });
    EXPECT_NE(bad_data.find("damaged.epub"), std::string::npos) << bad_data;
    EXPECT_NE(bad_data.find("OEBPS/chapter.xhtml"), std::string::npos) << bad_data;
}

// Damage in an entry nobody inflates shows when its stored bytes are checked, and a writer
// copying the entry as it is stored names it instead of failing with libzip's bare "Invalid
// argument".
TEST(Zip, DamageInEntriesCopiedAsStoredIsFoundAndNamed) {
    TempDir dir;
    write_book(dir / "book.epub");
    std::string bytes = file_bytes(dir / "book.epub");
    // Starts from the good bytes each time, so each file has exactly one changed byte. At offset
    // 22, the third byte of the size, 0 becomes 0x5a and adds 0x5a0000, or 5,898,240 bytes.
    const auto damaged_copy = [&](const std::string& name, std::size_t at) {
        std::string copy = bytes;
        copy[at] = static_cast<char>(copy[at] ^ 0x5a);
        write_file(dir / name, copy);
        return dir / name;
    };
    // The central directory gives each entry's name 46 bytes after its record's start.
    const std::size_t record = bytes.rfind("OEBPS/chapter.xhtml") - 46;
    ASSERT_EQ(bytes.compare(record, 4, "PK\x01\x02"), 0);
    // The offset of the local header, 42 bytes in: its top byte damaged points past the end.
    const auto bad_header = damaged_copy("bad-header.epub", record + 45);
    // The compressed size, 20 bytes in, claiming megabytes more than the file holds: inflating
    // stops at the end of the stream, but a copy would take all the claimed bytes.
    const auto bad_size = damaged_copy("bad-size.epub", record + 22);

    const ZipReader sound(dir / "book.epub");
    for (const auto& name : sound.entry_names()) {
        EXPECT_NO_THROW(sound.check_stored(name)) << name;
    }
    for (const auto& path : {bad_header, bad_size}) {
        const ZipReader damaged(path);
        // The check is made per entry: a sound one passes although its neighbour is damaged.
        EXPECT_NO_THROW(damaged.check_stored("mimetype"));
        try {
            damaged.check_stored("OEBPS/chapter.xhtml");
            ADD_FAILURE() << path << " passed the check";
        } catch (const ZipError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find("OEBPS/chapter.xhtml"), std::string::npos) << message;
        }
    }

    const ZipReader damaged(bad_header);
    ZipWriter writer(dir / "copy.epub");
    for (const auto& name : damaged.entry_names()) {
        // Copying the damaged entry is accepted without an error; the failure comes from finish(),
        // which therefore stands in the try block.
        writer.copy(damaged, name);
    }
    try {
        writer.finish();
        ADD_FAILURE() << "a copy of a damaged entry was written";
    } catch (const ZipError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("OEBPS/chapter.xhtml"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.epub"));
}

} // namespace
} // namespace lirane
