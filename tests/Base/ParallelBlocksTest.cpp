#include "Base/ParallelBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace lirane;

TEST(ParallelBlocks, EveryIndexIsWorkedOnExactlyOnce) {
    for (const std::size_t count : {0u, 1u, 7u, 1000u, 100'003u}) {
        std::vector<std::atomic<int>> seen(count);
        for_each_block(count, 10, [&](std::size_t begin, std::size_t end) {
            ASSERT_LT(begin, end);
            for (auto i = begin; i < end; ++i) {
                ++seen[i];
            }
        });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(seen[i].load(), 1) << "index " << i << " of " << count;
        }
    }
}

TEST(ParallelBlocks, TheEarliestFailingBlockIsReportedWhateverFailsFirst) {
    // The first block fails late, a later one at once: the caller still sees the first.
    try {
        for_each_block(1000, 1, [](std::size_t begin, std::size_t) {
            if (begin == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                throw std::runtime_error("first");
            }
            throw std::runtime_error("later");
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "first");
    }
}
