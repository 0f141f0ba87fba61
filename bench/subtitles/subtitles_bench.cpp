// Reads a generated SubRip file of 50,000 cues or an ASS script of 50,000 Dialogue lines and
// writes it back translated and bilingual, timing each step and noting the process's peak
// resident memory. compare.py runs it next to a Python SubRip library on the same file.
//
//   subtitles_bench generate FOLDER   writes FOLDER/bench.srt and FOLDER/bench.ass
//   subtitles_bench measure FILE      prints the figures for that file as one JSON object
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Ass/AssWriter.h"
#include "ModuleFolders/Formats/Srt/SrtReader.h"
#include "ModuleFolders/Formats/Srt/SrtWriter.h"

#include "bench/support/Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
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

constexpr int CUES = 50'000;
constexpr int ROUNDS = 3;

const char* const LINES[] = {"Where were you last night?",
                             "<i>I was at home, reading.</i>",
                             "Don't lie to me. I saw you at the station.",
                             "你昨天晚上去哪里了？",
                             "外面下着大雨，路上的行人都很匆忙。",
                             "「今日はいい天気ですね。」",
                             "<font color=\"#ffff00\">The boats are late tonight.</font>",
                             "- Who is it?"};

std::string time_of(int centiseconds, bool subrip) {
    char text[32];
    const int hours = centiseconds / 360000;
    const int minutes = centiseconds / 6000 % 60;
    const int seconds = centiseconds / 100 % 60;
    if (subrip) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d,%03d", hours, minutes, seconds,
                      centiseconds % 100 * 10);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", hours, minutes, seconds,
                      centiseconds % 100);
    }
    return text;
}

void generate(const std::filesystem::path& folder) {
    std::mt19937 random(7);
    const auto pick = [&] { return std::string(LINES[random() % std::size(LINES)]); };
    std::string srt;
    std::string ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\n\n"
                      "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                      "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
                      "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
                      "Alignment, MarginL, MarginR, MarginV, Encoding\nStyle: Default,Arial,48,"
                      "&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,"
                      "10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                      "MarginR, MarginV, Effect, Text\n";
    for (int i = 0; i < CUES; ++i) {
        const int start = i * 250;
        const bool two_lines = random() % 3 == 0;
        const std::string first = pick();
        const std::string second = two_lines ? pick() : std::string();
        srt += std::to_string(i + 1) + "\n" + time_of(start, true) + " --> " +
               time_of(start + 200, true) + "\n" + first + (two_lines ? "\n" + second : "") +
               "\n\n";
        ass += "Dialogue: 0," + time_of(start, false) + "," + time_of(start + 200, false) +
               ",Default,,0,0,0,," + (random() % 4 == 0 ? "{\\an8}" : "") + first +
               (two_lines ? "\\N" + second : "") + "\n";
    }
    write_file_atomically(folder / "bench.srt", srt);
    write_file_atomically(folder / "bench.ass", ass);
}

template <class Reader, class Writer>
int measure(const std::filesystem::path& file) {
    const std::size_t resident_at_start = resident_bytes();
    WriterInitParams params;
    params.output_config.bilingual_config.enabled = true;
    Reader reader(ReaderInitParams{});
    Writer writer(params);
    const auto folder = file.parent_path();
    const auto translated = folder / ("translated" + file.extension().string());
    const auto bilingual = folder / ("bilingual" + file.extension().string());
    double read_ms = 1e12;
    double translated_ms = 1e12;
    double bilingual_ms = 1e12;
    double build_ms = 1e12;
    double bilingual_build_ms = 1e12;
    std::size_t peak_of_one_pass = 0;
    std::size_t heap_of_items = 0;
    std::size_t items = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // Parsing only: language identification is measured by the read benchmark.
        const std::size_t heap_before = mallinfo2().uordblks;
        auto start = Clock::now();
        CacheFilePtr cache_file = reader.on_read_source(file, PreReadMetadata{});
        read_ms = std::min(read_ms, milliseconds_since(start));
        items = cache_file->item_count();
        heap_of_items = mallinfo2().uordblks - heap_before;
        for (const auto& item : cache_file->items()) {
            item->set_translated_text("T: " + item->source_text());
        }
        start = Clock::now();
        Writer::translated_text(*cache_file);
        build_ms = std::min(build_ms, milliseconds_since(start));
        start = Clock::now();
        Writer::bilingual_text(*cache_file);
        bilingual_build_ms = std::min(bilingual_build_ms, milliseconds_since(start));
        start = Clock::now();
        writer.write_translated_file(translated, *cache_file, file);
        translated_ms = std::min(translated_ms, milliseconds_since(start));
        start = Clock::now();
        writer.write_bilingual_file(bilingual, *cache_file, file);
        bilingual_ms = std::min(bilingual_ms, milliseconds_since(start));
        // Memory is that of one read and write; later rounds only add the heap's fragments.
        if (round == 0) {
            peak_of_one_pass = peak_resident_bytes();
        }
    }
    std::printf("{\"items\": %zu, \"file_bytes\": %ju, \"read_ms\": %.2f, \"translated_ms\": "
                "%.2f, \"bilingual_ms\": %.2f, \"translated_text_ms\": %.2f, "
                "\"bilingual_text_ms\": %.2f, "
                "\"resident_at_start\": %zu, "
                "\"peak_resident\": %zu, \"heap_of_items\": %zu, \"item_object_bytes\": %zu}\n",
                items, static_cast<std::uintmax_t>(std::filesystem::file_size(file)), read_ms,
                translated_ms, bilingual_ms, build_ms, bilingual_build_ms, resident_at_start,
                peak_of_one_pass, heap_of_items, sizeof(CacheItem));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    if (argc != 3) {
        std::fprintf(stderr, "usage: subtitles_bench generate FOLDER | measure FILE\n");
        return 2;
    }
    // The writers' encoding lines would only measure the terminal.
    std::ostringstream console;
    Console::instance().set_output(&console, false);
    const std::filesystem::path path = argv[2];
    if (std::strcmp(argv[1], "generate") == 0) {
        generate(path);
        return 0;
    }
    if (path.extension() == ".srt") {
        return measure<SrtReader, SrtWriter>(path);
    }
    return measure<AssReader, AssWriter>(path);
}
