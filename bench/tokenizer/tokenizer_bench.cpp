// Token counting speed on short mixed Japanese/English lines, the shape of a game's dialogue
// items. Run from the bin folder so Resource/Models/cl100k_base.json is found.
#include "Base/Tokenizer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Gives 8 base lines in 16 rounds, 128 lines in all. The suffix is round * 37 + 11, so it runs
// from " #11" in the first round to " #566" in the last, and no line occurs twice.
std::vector<std::string> sample_lines() {
    const std::vector<std::string> base = {
        "「勇者よ、よくぞ参った。」 The King speaks.",
        "\\C[2]Potion\\C[0]を手に入れた！ HP +50 recovered",
        "Save your game before entering 魔王の城.",
        "今日はいい天気ですね。Let's go for a walk!",
        "\\N[1]: I'll never forgive you, 黒騎士!",
        "Quest updated: 森の奥で薬草を3つ集めよう",
        "ゴールドが足りません。You need 1200 G.",
        "[player_name] said \"ありがとう\" quietly.",
    };
    std::vector<std::string> lines;
    for (int round = 0; round < 16; ++round) {
        for (const std::string& line : base) {
            lines.push_back(line + " #" + std::to_string(round * 37 + 11));
        }
    }
    return lines;
}

// The tokenizer and the lines are fetched before the loop over state, since only the loop is
// timed. Both totals grow over all iterations and are turned into rates afterwards.
void count_tokens_of_lines(benchmark::State& state) {
    const lirane::Tokenizer& tokenizer = lirane::Tokenizer::cl100k_base();
    const std::vector<std::string> lines = sample_lines();
    std::size_t tokens = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            const std::size_t count = tokenizer.count_tokens(line);
            // Keeps the compiler from treating the result as unused and dropping the work being
            // timed.
            benchmark::DoNotOptimize(count);
            tokens += count;
            bytes += line.size();
        }
    }
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    // Each iteration goes through the full set, so the line total is iterations times 128; kIsRate
    // has the library divide it by the measured time.
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(count_tokens_of_lines);

void encode_lines(benchmark::State& state) {
    const lirane::Tokenizer& tokenizer = lirane::Tokenizer::cl100k_base();
    const std::vector<std::string> lines = sample_lines();
    std::size_t tokens = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            const std::vector<int> ids = tokenizer.encode(line);
            benchmark::DoNotOptimize(ids.data());
            tokens += ids.size();
        }
    }
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(encode_lines);

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argc and argv, so it has to come before the benchmarks
    // are run.
    benchmark::Initialize(&argc, argv);
    // Load the ranks before timing: the first call parses a 1 MB file.
    (void)lirane::Tokenizer::cl100k_base();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
