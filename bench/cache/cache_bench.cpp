// Saves, loads and chunks a generated project of 100,000 items and prints the figures as
// one JSON object, for bench/cache/compare.sh.
#include "Base/ApplicationFolder.h"
#include "Base/HugePageHeap.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/ChunkPipeline/ItemChunker.h"

#include "bench/support/Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

using namespace lirane;
using bench::Clock;
using bench::peak_resident_bytes;
using bench::resident_bytes;

namespace {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lines of about 40 characters in the mix a game or novel project has: Japanese dialogue,
// English UI text, Chinese and Korean lines, some with engine control codes.
std::string make_line(std::mt19937& random, int index) {
    static const char* japanese[] = {
        "「今日はいい天気ですね。」", "勇者よ、よくぞ来た！", "この先は危険だ。気をつけて。",
        "宝箱を開けた。ポーションを手に入れた。", "……本当に、それでいいの？"};
    static const char* english[] = {"Welcome back, traveller.", "Save your progress?",
                                    "The door is locked.", "You obtained %d gold coins!",
                                    "Press any key to continue"};
    static const char* other[] = {"你确定要离开这里吗？", "这把剑看起来很古老。",
                                  "안녕하세요, 모험가님!", "\\C[2]警告\\C[0]：HPが少ない"};
    std::string line;
    switch (random() % 3) {
    case 0:
        line = japanese[random() % 5];
        line += japanese[random() % 5];
        break;
    case 1:
        line = english[random() % 5];
        line += " ";
        line += english[random() % 5];
        break;
    default:
        line = other[random() % 4];
        line += japanese[random() % 5];
    }
    return line + " #" + std::to_string(index);
}

CacheProjectPtr make_project(int items) {
    std::mt19937 random(7);
    auto project = std::make_shared<CacheProject>();
    project->set_project_type(ProjectType::AUTO_TYPE);
    project->set_project_name("bench");
    project->set_stats_data(std::make_shared<CacheProjectStatistics>());
    CacheFilePtr file;
    for (int i = 0; i < items; ++i) {
        if (i % 1000 == 0) {
            file = std::make_shared<CacheFile>("data/Map" + std::to_string(i / 1000) + ".json");
            file->set_file_project_type(ProjectType::MTOOL);
            project->add_file(file);
        }
        auto item = std::make_shared<CacheItem>(i + 1, make_line(random, i));
        item->set_model("none");
        item->set_lang_code(LangCode{"ja", 0.97, {"zh"}});
        if (random() % 3 == 0) {
            item->set_translated_text("翻译好的一行文本，长度差不多四十个字符左右。");
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        file->add_item(std::move(item));
    }
    return project;
}

} // namespace

int main(int argc, char** argv) {
    use_huge_page_heap(argv); // as the program itself does
    if (argc < 2) {
        std::fprintf(stderr, "usage: cache_bench OUTPUT_FOLDER [ITEMS]\n");
        return 2;
    }
    const auto folder = std::filesystem::absolute(argv[1]);
    enter_application_folder(); // the tokenizer's data lives next to the program
    const int items = argc > 2 ? std::atoi(argv[2]) : 100000;

    // Each step is timed as the best of three, as compare.py times Python's.
    constexpr int ROUNDS = 3;
    double save_ms = 1e9, serialise_ms = 1e9;
    {
        CacheManager manager;
        manager.load_from_project(make_project(items));
        manager.set_save_target(folder);
        for (int round = 0; round < ROUNDS; ++round) {
            auto start = Clock::now();
            const auto text = manager.project()->to_json();
            serialise_ms = std::min(serialise_ms, ms_since(start));
            start = Clock::now();
            manager.save_to_file();
            save_ms = std::min(save_ms, ms_since(start));
        }
    }
    malloc_trim(0);
    const auto cache_file = folder / CacheManager::CACHE_FOLDER / CacheManager::CACHE_FILE;
    const auto file_bytes = std::filesystem::file_size(cache_file);

    // The first load is measured for memory and chunked as a freshly opened project is; two
    // more loads follow for the best time.
    CacheManager manager;
    const auto before_load = resident_bytes();
    auto start = Clock::now();
    manager.load_from_file(folder);
    const double first_load_ms = ms_since(start);
    double load_ms = first_load_ms;
    const auto loaded_bytes = resident_bytes() - before_load;
    // What the project itself holds, once the reader's freed buffers are given back.
    malloc_trim(0);
    const auto project_bytes = resident_bytes() - before_load;

    start = Clock::now();
    auto chunks =
        make_item_chunks(*manager.project(), ChunkLimit::TOKENS, 1024, 0, TaskType::TRANSLATION);
    const double first_chunk_ms = ms_since(start);
    double rechunk_ms = 1e9;
    for (int i = 0; i < 5; ++i) {
        start = Clock::now();
        chunks = make_item_chunks(*manager.project(), ChunkLimit::TOKENS, 1024, 0,
                                  TaskType::TRANSLATION);
        rechunk_ms = std::min(rechunk_ms, ms_since(start));
    }

    for (int round = 1; round < ROUNDS; ++round) {
        CacheManager again;
        start = Clock::now();
        again.load_from_file(folder);
        load_ms = std::min(load_ms, ms_since(start));
    }

    std::printf(
        "{\"items\": %d, \"file_bytes\": %zu, \"serialise_ms\": %.2f, \"save_ms\": %.2f, "
        "\"load_ms\": %.2f, \"first_load_ms\": %.2f, \"first_chunk_ms\": %.2f, \"rechunk_ms\": "
        "%.2f, \"chunks\": %zu, "
        "\"after_load_bytes\": %zu, \"loaded_project_bytes\": %zu, \"peak_resident_bytes\": %zu}\n",
        items, static_cast<std::size_t>(file_bytes), serialise_ms, save_ms, load_ms, first_load_ms,
        first_chunk_ms, rechunk_ms, chunks.chunks.size(), loaded_bytes, project_bytes,
        peak_resident_bytes());
    return 0;
}
