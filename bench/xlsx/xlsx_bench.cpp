// Reads a generated Translator++ spreadsheet of 100,000 two-column rows and writes it back
// translated, timing each step. compare.py runs it next to python3-openpyxl doing the same
// round trip on the same file.
//
//   xlsx_bench generate FOLDER   writes FOLDER/bench.xlsx
//   xlsx_bench measure FILE      prints the figures for that file as one JSON object
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "ModuleFolders/Formats/Tpp/TPPReader.h"
#include "ModuleFolders/Formats/Tpp/TPPWriter.h"
#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"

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

constexpr std::uint32_t ROWS = 100'000;
constexpr int ROUNDS = 3;

const char* const SOURCES[] = {"村の入り口に着いた。",
                               "宿屋はどこですか？今夜は泊まりたい。",
                               "The door is locked from the other side.",
                               "勇者よ、よくぞ来た！この先は危険だ。",
                               "城门已经关闭，请明天再来。",
                               "\\C[2]ポーション\\C[0]を手に入れた！"};

void generate(const std::filesystem::path& folder) {
    std::mt19937 random(11);
    XlsxSheetWriter sheet(folder / "bench.xlsx");
    sheet.write_text(0, 0, "Original Text");
    sheet.write_text(0, 1, "Initial");
    for (std::uint32_t row = 1; row <= ROWS; ++row) {
        // Row numbers make most texts distinct, as in a game's script.
        sheet.write_text(row, 0,
                         std::string(SOURCES[random() % std::size(SOURCES)]) + " #" +
                             std::to_string(row));
        if (random() % 2 == 0) {
            sheet.write_text(row, 1, "Done " + std::to_string(row));
        }
    }
    sheet.save();
}

int measure(const std::filesystem::path& file) {
    TPPReader reader(ReaderInitParams{});
    TPPWriter writer(WriterInitParams{});
    const auto written = file.parent_path() / "written.xlsx";
    double read_ms = 1e12;
    double write_ms = 1e12;
    std::size_t items = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // Parsing only: language identification is measured by the read benchmark.
        auto start = Clock::now();
        const CacheFilePtr sheet = reader.on_read_source(file, PreReadMetadata{});
        read_ms = std::min(read_ms, milliseconds_since(start));
        items = sheet->item_count();
        for (const auto& item : sheet->items()) {
            item->set_translated_text("T: " + item->source_text());
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        start = Clock::now();
        writer.write_translated_file(written, *sheet, file);
        write_ms = std::min(write_ms, milliseconds_since(start));
    }
    std::printf("{\"rows\": %zu, \"file_bytes\": %ju, \"read_ms\": %.2f, \"write_ms\": %.2f}\n",
                items, static_cast<std::uintmax_t>(std::filesystem::file_size(file)), read_ms,
                write_ms);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    if (argc != 3) {
        std::fprintf(stderr, "usage: xlsx_bench generate FOLDER | measure FILE\n");
        return 2;
    }
    std::ostringstream console;
    Console::instance().set_output(&console, false);
    if (std::strcmp(argv[1], "generate") == 0) {
        generate(argv[2]);
        return 0;
    }
    return measure(argv[2]);
}
