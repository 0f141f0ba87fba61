// Reads a generated gettext catalogue of 20,000 entries and writes it back, timing both steps.
// compare.py runs it next to Debian's python3-polib doing the same round trip on the same file.
//
//   po_bench generate FOLDER   writes FOLDER/bench.po
//   po_bench measure FILE      prints the figures for that file as one JSON object
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Formats/Po/PoReader.h"
#include "ModuleFolders/Formats/Po/PoWriter.h"

#include "bench/support/Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

using namespace lirane;
using bench::Clock;
using bench::milliseconds_since;

namespace {

constexpr int ENTRIES = 20'000;
constexpr int ROUNDS = 3;

const char* const TEXTS[] = {"Open the file",
                             "Could not save \\\"%s\\\": the disk is full.",
                             "The quick brown fox jumps over the lazy dog.",
                             "Usage: game [OPTION]... [FILE]...\\n",
                             "Löschen bestätigen",
                             "ファイルを開けませんでした。",
                             "Press any key to continue"};

void generate(const std::filesystem::path& folder) {
    std::mt19937 random(11);
    const auto pick = [&] { return std::string(TEXTS[random() % std::size(TEXTS)]); };
    std::string po = "# Messages of a generated program.\n# Copyright (C) 2026 Nobody\n#\n"
                     "msgid \"\"\nmsgstr \"\"\n"
                     "\"Project-Id-Version: bench 1.0\\n\"\n"
                     "\"PO-Revision-Date: 2026-12-01 10:00+0000\\n\"\n"
                     "\"Last-Translator: Nobody <nobody@example.org>\\n\"\n"
                     "\"Language-Team: German\\n\"\n\"Language: de\\n\"\n"
                     "\"MIME-Version: 1.0\\n\"\n"
                     "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                     "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (int i = 0; i < ENTRIES; ++i) {
        const std::string id = std::to_string(i);
        po += "\n";
        if (i % 5 == 0) {
            po += "# Translator note " + id + "\n";
        }
        if (i % 3 == 0) {
            po += "#. Shown in dialog " + id + "\n";
        }
        po += "#: src/file" + std::to_string(i % 97) + ".c:" + id +
              " src/other.c:" + std::to_string(i * 7) + "\n";
        if (i % 11 == 0) {
            po += "#, fuzzy, c-format\n#| msgid \"Old text " + id + "\"\n";
        } else if (i % 4 == 0) {
            po += "#, c-format\n";
        }
        if (i % 6 == 0) {
            po += "msgctxt \"context " + std::to_string(i % 13) + "\"\n";
        }
        if (i % 9 == 0) {
            po += "msgid \"%d item " + id + "\"\nmsgid_plural \"%d items " + id +
                  "\"\nmsgstr[0] \"%d Ding\"\nmsgstr[1] \"%d Dinge\"\n";
        } else if (i % 8 == 0) {
            po += "msgid \"\"\n\"" + pick() + " " + id + "\\n\"\n\"" + pick() + "\"\nmsgstr \"\"\n";
        } else {
            po += "msgid \"" + pick() + " " + id + "\"\nmsgstr \"" + pick() + "\"\n";
        }
    }
    for (int i = 0; i < 50; ++i) {
        po += "\n#~ msgid \"Removed " + std::to_string(i) + "\"\n#~ msgstr \"Entfernt\"\n";
    }
    write_file_atomically(folder / "bench.po", po);
}

int measure(const std::filesystem::path& file) {
    PoReader reader(ReaderInitParams{});
    PoWriter writer(WriterInitParams{});
    const auto written = file.parent_path() / "written.po";
    double read_ms = 1e12;
    double write_ms = 1e12;
    std::size_t items = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // Parsing only: language identification is measured by the read benchmark.
        auto start = Clock::now();
        const CacheFilePtr cache_file = reader.on_read_source(file, PreReadMetadata{});
        read_ms = std::min(read_ms, milliseconds_since(start));
        items = cache_file->item_count();
        start = Clock::now();
        writer.on_write_translated(written, *cache_file, PreWriteMetadata{}, file);
        write_ms = std::min(write_ms, milliseconds_since(start));
    }
    std::printf("{\"items\": %zu, \"file_bytes\": %ju, \"read_ms\": %.2f, \"write_ms\": %.2f}\n",
                items, static_cast<std::uintmax_t>(std::filesystem::file_size(file)), read_ms,
                write_ms);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    std::ostringstream console;
    Console::instance().set_output(&console, false);
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0) {
        generate(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) {
        return measure(argv[2]);
    }
    std::fprintf(stderr, "usage: po_bench generate FOLDER | po_bench measure FILE\n");
    return 2;
}
