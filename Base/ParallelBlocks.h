#pragma once

#include <cstddef>
#include <functional>

namespace lirane {

// Runs `work(begin, end)` over the indexes [0, count), cut into contiguous blocks that one
// thread per core (the caller's among them) takes in turn. Fewer threads run when there are
// fewer than `min_per_thread` indexes for each, down to the caller alone, so small inputs pay
// nothing for threads. Returns once every block is done. When blocks throw, the exception of
// the earliest block is rethrown, so the error a caller sees does not depend on timing.
void for_each_block(std::size_t count, std::size_t min_per_thread,
                    const std::function<void(std::size_t begin, std::size_t end)>& work);

} // namespace lirane
