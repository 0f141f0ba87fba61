/*
 * Cuts an index range into blocks that the caller and its helper threads draw from a shared
 * counter. Errors are kept per block and rethrown once the helpers have been joined.
 */
#include "Base/ParallelBlocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace lirane {

void for_each_block(std::size_t count, std::size_t min_per_thread,
                    const std::function<void(std::size_t, std::size_t)>& work) {
    if (count == 0) {
        return;
    }
    // With 1000 indexes, a minimum of 300 and enough cores, 1000 / 300 gives 3 threads, hence 12
    // blocks of 84; the last one covers [924, 1000).
    const std::size_t threads =
        std::clamp<std::size_t>(count / std::max<std::size_t>(1, min_per_thread), 1,
                                std::max(1u, std::thread::hardware_concurrency()));
    if (threads == 1) {
        work(0, count);
        return;
    }
    // A few blocks per thread even out threads that the system runs slower than the others.
    const std::size_t blocks = threads * 4;
    const std::size_t block_size = (count + blocks - 1) / blocks;
    std::vector<std::exception_ptr> errors(blocks);
    std::atomic<std::size_t> next{0};
    const auto take_blocks = [&] {
        for (auto block = next.fetch_add(1); block < blocks; block = next.fetch_add(1)) {
            const auto begin = std::min(count, block * block_size);
            const auto end = std::min(count, begin + block_size);
            // Rounding the size up can leave blocks past the end: 9 indexes in 32 blocks have size
            // 1, so blocks 9 to 31 are empty.
            if (begin == end) {
                continue;
            }
            try {
                work(begin, end);
            } catch (...) {
                // Each block has its own slot, so no lock is needed, and the other blocks still
                // run.
                errors[block] = std::current_exception();
            }
        }
    };
    {
        // The jthreads join at the end of this scope, before `errors` is read.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t) {
            helpers.emplace_back(take_blocks);
        }
        take_blocks();
    }
    for (const auto& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace lirane
