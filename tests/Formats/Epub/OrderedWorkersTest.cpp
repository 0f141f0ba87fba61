/*
 * Checks that OrderedWorkers hands on results in the order of submission although later inputs
 * finish sooner, and that an exception from the work function reaches the caller.
 */
#include "ModuleFolders/Formats/Epub/OrderedWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lirane;

namespace {

// Earlier inputs take longer, so helpers finish them out of order.
std::string slowly_doubled(int& input) {
    // Input 0 waits 1000 microseconds and input 49 only 20; input 50 starts again at 1000.
    std::this_thread::sleep_for(std::chrono::microseconds((50 - input % 50) * 20));
    if (input == 137) {
        throw std::runtime_error("bad input 137");
    }
    return std::to_string(input * 2);
}

TEST(OrderedWorkers, ResultsComeInTheOrderOfTheInputsWithAFailureInItsPlace) {
    for (const int count : {0, 1, 100}) {
        std::vector<std::string> taken;
        OrderedWorkers<int, std::string> workers(
            slowly_doubled, [&](std::string&& result) { taken.push_back(std::move(result)); }, 4);
        for (int i = 0; i < count; ++i) {
            // Passes a temporary, so the loop keeps its own counter.
            workers.submit(int(i));
        }
        workers.finish();
        ASSERT_EQ(taken.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(taken[i], std::to_string(i * 2));
        }
    }

    std::vector<std::string> taken;
    try {
        OrderedWorkers<int, std::string> workers(
            slowly_doubled, [&](std::string&& result) { taken.push_back(std::move(result)); }, 4);
        for (int i = 0; i < 300; ++i) {
            workers.submit(int(i));
        }
        // The error may come out of submit() or finish(), so both are inside the try block, while
        // the results are declared outside it to be read afterwards.
        workers.finish();
        ADD_FAILURE() << "the failing input was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "bad input 137");
    }
    // Every result before the failing input was handed over, none after it.
    ASSERT_EQ(taken.size(), 137u);
    // The last input before the failing one is 136, and 136 * 2 = 272.
    EXPECT_EQ(taken.back(), "272");
}

} // namespace
