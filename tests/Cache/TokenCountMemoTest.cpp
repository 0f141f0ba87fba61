#include "ModuleFolders/Cache/TokenCountMemo.h"

#include "Base/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace lirane;

// Enough distinct texts that every shard of the memo grows several times while two threads
// fill it; every count, fresh or remembered, is the tokenizer's own.
TEST(TokenCountMemo, RemembersEveryCountAcrossGrowthAndThreads) {
    std::vector<std::string> texts;
    for (int i = 0; i < 40000; ++i) {
        texts.push_back((i % 3 == 0 ? "勇者よ、よくぞ来た！ #" : "The door is locked. #") +
                        std::to_string(i));
    }
    std::vector<std::size_t> expected;
    for (const auto& text : texts) {
        expected.push_back(count_tokens(text));
    }
    for (int round = 0; round < 2; ++round) { // first counted, then remembered
        std::vector<int> wrong(2, 0);
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < 2; ++t) {
                threads.emplace_back([&, t] {
                    for (std::size_t i = static_cast<std::size_t>(t); i < texts.size(); i += 2) {
                        wrong[t] += memoised_token_count(texts[i]) != expected[i];
                    }
                });
            }
        }
        EXPECT_EQ(wrong[0] + wrong[1], 0) << "round " << round;
    }
}
