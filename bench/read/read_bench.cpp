// Reads a generated folder of 20 text files (200,000 lines of Japanese, English and Chinese
// prose, code-like and symbol-only lines) and compares the whole read, language
// identification included, with fastText's bare prediction rate on the same cleaned lines.
// Identification is the floor of a read; the rest should be small beside it.
#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/FileReader/LanguageDetector.h"
#include "ModuleFolders/FileReader/TextCleaning.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fasttext/fasttext.h>
#include <random>
#include <sstream>

using namespace lirane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int FILES = 20;
constexpr int LINES = 200'000;

std::string make_line(std::mt19937& random) {
    static const char* japanese[] = {
        "「今日はいい天気ですね。」",   "勇者よ、よくぞ来た！",
        "この先は危険だ。気をつけて。", "宝箱を開けた。ポーションを手に入れた。",
        "……本当に、それでいいの？",     "\\C[2]警告\\C[0]：HPが少ない"};
    static const char* english[] = {"Welcome back, traveller.", "Save your progress?",
                                    "The door is locked from the other side.",
                                    "You obtained <b>12</b> gold coins!",
                                    "Press any key to continue"};
    static const char* chinese[] = {"你确定要离开这里吗？", "这把剑看起来很古老。",
                                    "城门已经关闭，请明天再来。", "[color=red]危险[/color]区域"};
    static const char* code[] = {"hp_max", "item42",      "$gameVariables.value(12)",
                                 "[name]", "SE_Cursor01", "dummy"};
    static const char* symbols[] = {"……！？", "★★★", "――", "12345", "（・∀・）"};
    const auto pick = [&](const auto& list) {
        return std::string(list[random() % std::size(list)]);
    };
    switch (random() % 10) {
    case 0:
    case 1:
    case 2:
        return pick(japanese) + pick(japanese);
    case 3:
    case 4:
    case 5:
        return pick(english) + " " + pick(english);
    case 6:
    case 7:
        return pick(chinese) + pick(chinese);
    case 8:
        return pick(code);
    default:
        return pick(symbols);
    }
}

std::filesystem::path make_input() {
    const auto folder = std::filesystem::temp_directory_path() / "lirane-read-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937 random(42);
    for (int f = 0; f < FILES; ++f) {
        std::string text;
        for (int i = 0; i < LINES / FILES; ++i) {
            text += make_line(random);
            text += random() % 8 == 0 ? "\n\n" : "\n";
        }
        write_file_atomically(folder / ("chapter" + std::to_string(f) + ".txt"), text);
    }
    return folder;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// Each figure is the fastest of a few rounds, so that other work on the machine sways the
// ratio less.
constexpr int ROUNDS = 3;

int main(int, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    const auto input = make_input();
    // The console lines of a read are part of it in the program too, but their speed depends
    // on the terminal; they go nowhere here.
    std::ostringstream console;
    Console::instance().set_output(&console, false);

    const FileReader file_reader{builtin_readers()};
    double read_seconds = 1e9;
    CacheProjectPtr project;
    for (int round = 0; round < ROUNDS; ++round) {
        project.reset();
        const auto start = Clock::now();
        project = file_reader.read_files("Txt", input, "");
        read_seconds = std::min(read_seconds, seconds_since(start));
    }
    const double items = static_cast<double>(project->count_items());

    // The same lines as identification sees them after cleaning, predicted once each.
    std::vector<std::string> cleaned;
    project->items_iter([&](const auto&, const auto& item) {
        auto text = remove_symbols(clean_text(item->source_text()));
        if (!text.empty()) {
            cleaned.push_back(std::move(text));
        }
    });
    fasttext::FastText model;
    model.loadModel(LanguageDetector::default_model_path().string());
    std::vector<std::pair<fasttext::real, std::string>> predictions;
    std::istringstream stream;
    double predict_seconds = 1e9;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = Clock::now();
        for (const auto& line : cleaned) {
            stream.clear();
            stream.str(line + '\n');
            model.predictLine(stream, predictions, LanguageDetector::MAX_RESULTS + 1,
                              static_cast<fasttext::real>(LanguageDetector::SCORE_THRESHOLD));
        }
        predict_seconds = std::min(predict_seconds, seconds_since(start));
    }
    Console::instance().set_output(nullptr, false);
    std::filesystem::remove_all(input);

    const double read_rate = items / read_seconds;
    const double predict_rate = static_cast<double>(cleaned.size()) / predict_seconds;
    std::printf("read: %.0f items in %.3f s = %.0f items/s\n", items, read_seconds, read_rate);
    std::printf("raw fastText prediction: %zu lines in %.3f s = %.0f lines/s\n", cleaned.size(),
                predict_seconds, predict_rate);
    std::printf("ratio read / raw prediction: %.2f (target >= 0.8)\n", read_rate / predict_rate);
    return 0;
}
