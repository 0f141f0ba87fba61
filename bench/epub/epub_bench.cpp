// Reads a generated EPUB book of 2,000 chapters (about 5 MB) and writes it back translated and
// bilingual, timing each step and noting the process's peak resident memory. compare.py runs it
// next to Debian's python3-ebooklib reading and writing the same book.
//
//   epub_bench generate FOLDER   writes FOLDER/bench.epub
//   epub_bench measure FILE      prints the figures for that book as one JSON object
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "ModuleFolders/Formats/Epub/EpubReader.h"
#include "ModuleFolders/Formats/Epub/EpubWriter.h"
#include "ModuleFolders/Zip/ZipWriter.h"

#include "bench/support/Measure.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace lirane;
using bench::Clock;
using bench::milliseconds_since;
using bench::peak_resident_bytes;
using bench::resident_bytes;

namespace {

// A paragraph has 24 plain words and one emphasised word, so a chapter has 21 × 25 = 525 words
// besides its headings and the book about a million.
constexpr int CHAPTERS = 2'000;
constexpr int PARAGRAPHS = 21;
constexpr int WORDS = 24;

// Words of a made-up language, so the text compresses about as well as prose does.
std::vector<std::string> vocabulary(std::mt19937& random) {
    std::vector<std::string> words;
    const std::string letters = "abcdefghiklmnoprstuvwy";
    for (int i = 0; i < 4'000; ++i) {
        std::string word;
        // Gives lengths from 2 to 9 letters. The same word may come up twice, which only makes it
        // a little more frequent in the text.
        const int length = 2 + static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k) {
            word += letters[random() % letters.size()];
        }
        words.push_back(word);
    }
    return words;
}

std::string chapter(int number, std::mt19937& random, const std::vector<std::string>& words) {
    std::string body =
        "<h1 id=\"c" + std::to_string(number) + "\">Chapter " + std::to_string(number) + "</h1>\n";
    for (int p = 0; p < PARAGRAPHS; ++p) {
        std::string text;
        for (int w = 0; w < WORDS; ++w) {
            text += (w ? " " : "") + words[random() % words.size()];
            // One emphasised word follows the 13th plain word (w = 12), so every paragraph has
            // inline markup in the middle of its text and not just one plain run.
            if (w == WORDS / 2) {
                text += " <em>" + words[random() % words.size()] + "</em>";
            }
        }
        body += "<p class=\"text\">" + text + ".</p>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Chapter " +
           std::to_string(number) + "</title></head><body>\n" + body + "</body></html>\n";
}

void generate(const std::filesystem::path& folder) {
    // The fixed seed makes the book's text the same on every run, because the standard defines the
    // sequence of mt19937 exactly. The vocabulary and then the chapters draw from this one
    // generator, so a change in the number or order of draws changes all text after it.
    std::mt19937 random(7);
    const auto words = vocabulary(random);
    std::string manifest;
    std::string spine;
    std::string nav;
    for (int i = 1; i <= CHAPTERS; ++i) {
        // Manifest, spine and contents page are built in one pass from the same id, so they agree
        // with each other. Their links are relative to OEBPS/, where chapter 1 is added as
        // text/c1.xhtml.
        const std::string id = fmt::format("c{}", i);
        manifest += "<item id=\"" + id + "\" href=\"text/" + id +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "<itemref idref=\"" + id + "\"/>\n";
        nav += "<li><a href=\"text/" + id + ".xhtml\">Chapter " + std::to_string(i) + "</a></li>";
    }
    ZipWriter book(folder / "bench.epub");
    // Must stay the first entry and uncompressed, as the EPUB container format requires.
    book.add("mimetype", "application/epub+zip", ZipWriter::Compression::Store);
    book.add("META-INF/container.xml",
             "<?xml version=\"1.0\"?><container version=\"1.0\" "
             "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
             "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
             "</rootfiles></container>");
    book.add("OEBPS/content.opf",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<package "
             "xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">"
             "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier "
             "id=\"id\">urn:uuid:5f0c7a4e-0000-4000-8000-000000000001</dc:identifier><dc:title>"
             "Bench</dc:title><dc:language>en</dc:language><meta property=\"dcterms:modified\">"
             "2026-01-01T00:00:00Z</meta></metadata><manifest>\n<item id=\"nav\" "
             "href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n" +
                 manifest + "</manifest><spine>\n" + spine + "</spine></package>\n");
    book.add("OEBPS/nav.xhtml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html "
             "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
             "<head><title>Contents</title></head><body><nav epub:type=\"toc\"><ol>" +
                 nav + "</ol></nav></body></html>\n");
    for (int i = 1; i <= CHAPTERS; ++i) {
        // Chapters are made one at a time while the archive is written, in the same ascending
        // order as the spine.
        book.add("OEBPS/text/c" + std::to_string(i) + ".xhtml", chapter(i, random, words));
    }
    book.finish();
}

int measure(const std::filesystem::path& book) {
    // Taken before the reader and writer exist, so that their memory can be told apart from what
    // the process held at the start.
    const std::size_t resident_at_start = resident_bytes();
    WriterInitParams params;
    params.output_config.bilingual_config.enabled = true;
    EpubReader reader(ReaderInitParams{});
    EpubWriter writer(params);
    // Both results go next to the book, and each round writes to the same two paths.
    const auto translated = book.parent_path() / "translated.epub";
    const auto bilingual = book.parent_path() / "bilingual.epub";
    double read_ms = 1e12;
    double translated_ms = 1e12;
    double bilingual_ms = 1e12;
    std::size_t peak_of_read_and_write = 0;
    std::size_t items = 0;
    for (int round = 0; round < 3; ++round) {
        // Parsing only: language identification is measured by the read benchmark.
        auto start = Clock::now();
        // Each round parses the book afresh, so every round starts with items that don't yet carry
        // the translations set below.
        const CacheFilePtr file = reader.on_read_source(book, PreReadMetadata{});
        read_ms = std::min(read_ms, milliseconds_since(start));
        items = file->item_count();
        for (const auto& item : file->items()) {
            // Filling in the translations stands between the two timed sections, so its cost
            // appears in neither the read nor the write figure.
            item->set_translated_text("T: " + item->source_text());
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        start = Clock::now();
        writer.write_translated_file(translated, *file, book);
        translated_ms = std::min(translated_ms, milliseconds_since(start));
        // The peak is a high-water mark that never falls during the process. Taking it here, in
        // the first round and before the bilingual write, limits it to one read and one translated
        // write.
        if (round == 0) {
            peak_of_read_and_write = peak_resident_bytes();
        }
        start = Clock::now();
        writer.write_bilingual_file(bilingual, *file, book);
        bilingual_ms = std::min(bilingual_ms, milliseconds_since(start));
    }
    // The times are the best of three rounds, while the item count is that of the last round and
    // file_bytes is the size of the source book, not of the results.
    std::printf("{\"chapters\": %d, \"items\": %zu, \"file_bytes\": %ju, \"read_ms\": %.2f, "
                "\"translated_ms\": %.2f, \"bilingual_ms\": %.2f, \"resident_at_start\": %zu, "
                "\"peak_resident\": %zu}\n",
                CHAPTERS, items, static_cast<std::uintmax_t>(std::filesystem::file_size(book)),
                read_ms, translated_ms, bilingual_ms, resident_at_start, peak_of_read_and_write);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    if (argc != 3) {
        std::fprintf(stderr, "usage: epub_bench generate FOLDER | measure FILE\n");
        return 2;
    }
    // Collects the console lines of the reader and writer in memory, which keeps them from mixing
    // with the JSON object. The stream is declared in main so that it outlives both commands.
    std::ostringstream console;
    Console::instance().set_output(&console, false);
    // Holds the target folder for generate, but the book file itself for measure.
    const std::filesystem::path path = argv[2];
    if (std::strcmp(argv[1], "generate") == 0) {
        generate(path);
        return 0;
    }
    return measure(path);
}
